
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

-- The error being handled, where PL/pgSQL's exception handlers are: VOLATILE like the call stack.
CREATE FUNCTION dbms_utility.format_error_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_stack' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_stack() IS 'inside a PL/pgSQL exception handler: the error being handled (ORA-nnnnn: or its SQLSTATE, and its message); NULL elsewhere';
CREATE FUNCTION dbms_utility.format_error_backtrace() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_backtrace' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_backtrace() IS 'inside a PL/pgSQL exception handler: one ORA-06512 line per frame from the raising statement out to the handler; NULL elsewhere';

CREATE FUNCTION dbms_utility.get_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_time' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_time() IS 'hundredths of a second on a steady clock, for measuring elapsed time';
CREATE FUNCTION dbms_utility.get_cpu_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_cpu_time' LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.get_cpu_time() IS 'hundredths of a second of processor time used by this session''s server process';

CREATE FUNCTION dbms_utility.comma_to_table(list text, OUT tablen int4, OUT tab text[])
AS 'MODULE_PATHNAME', 'dbms_utility_comma_to_table' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.comma_to_table(text) IS 'the names of a comma-separated list (SQL names, quoted or not, a.b.c@link), each as written, and their number';
CREATE FUNCTION dbms_utility.table_to_comma(tab text[], OUT tablen int4, OUT list text)
AS 'MODULE_PATHNAME', 'dbms_utility_table_to_comma' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.table_to_comma(text[]) IS 'the entries of an array up to its first NULL, joined by commas, and their number';

CREATE FUNCTION dbms_utility.db_version(OUT version text, OUT compatibility text)
AS 'MODULE_PATHNAME', 'dbms_utility_db_version' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.db_version() IS 'the running server''s version, and its major version as the compatibility level';
CREATE FUNCTION dbms_utility.get_hash_value(name text, base int4, hash_size int4) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_utility_get_hash_value' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_hash_value(text, int4, int4) IS 'a hash of the name in base to base + hash_size - 1, the same in every session and server';
