
-- DBMS_OUTPUT: the per-session output line buffer.
CREATE SCHEMA dbms_output;
GRANT USAGE ON SCHEMA dbms_output TO PUBLIC;

CREATE FUNCTION dbms_output.enable() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_enable_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.enable(buffer_size int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_enable' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.disable() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_disable' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.serveroutput(bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_serveroutput' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.put(a text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_put' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.put_line(a text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_put_line' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.new_line() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_new_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.get_line(OUT line text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_output_get_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_output.get_lines(OUT lines text[], INOUT numlines int4)
AS 'MODULE_PATHNAME', 'dbms_output_get_lines' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
