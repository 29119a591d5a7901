
-- DBMS_UTILITY: the call stack at the moment of the call.  VOLATILE: the result depends on
-- where the function is called from, so the planner must never fold it to a constant.
CREATE SCHEMA dbms_utility;
GRANT USAGE ON SCHEMA dbms_utility TO PUBLIC;

CREATE FUNCTION dbms_utility.format_call_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack0' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_utility.format_call_stack(text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack1' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
