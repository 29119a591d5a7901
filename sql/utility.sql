
-- DBMS_UTILITY: the call stack at the moment of the call.  VOLATILE: the result depends on
-- where the function is called from, so the planner must never fold it to a constant.
CREATE SCHEMA dbms_utility;
COMMENT ON SCHEMA dbms_utility IS 'DBMS_UTILITY: the current call stack as text';
GRANT USAGE ON SCHEMA dbms_utility TO PUBLIC;

CREATE FUNCTION dbms_utility.format_call_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack0' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_call_stack() IS 'the current PL/pgSQL call stack, innermost first, with a header';
CREATE FUNCTION dbms_utility.format_call_stack(layout text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack1' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_call_stack(text) IS 'the current PL/pgSQL call stack in a layout: o with a header, p decimal identifiers, s comma-separated';
