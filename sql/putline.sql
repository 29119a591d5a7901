
-- DBMS_OUTPUT: the per-session output line buffer.
CREATE SCHEMA dbms_output;
COMMENT ON SCHEMA dbms_output IS 'DBMS_OUTPUT: the per-session output line buffer';
GRANT USAGE ON SCHEMA dbms_output TO PUBLIC;

CREATE FUNCTION dbms_output.enable() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_enable_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable() IS 'enables the output buffer with the default size of 20000 bytes';
CREATE FUNCTION dbms_output.enable(buffer_size int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_enable' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable(int4) IS 'enables the output buffer with a size of 2000 to 1000000 bytes (NULL: 1000000)';
CREATE FUNCTION dbms_output.disable() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_disable' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.disable() IS 'disables the output buffer and discards its lines';
CREATE FUNCTION dbms_output.serveroutput(enabled bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_serveroutput' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.serveroutput(bool) IS 'sends each completed line to the client as a notice (true) or keeps it to be read back (false)';
CREATE FUNCTION dbms_output.put(item text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_put' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put(text) IS 'appends text to the current output line';
CREATE FUNCTION dbms_output.put_line(item text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_put_line' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put_line(text) IS 'appends text to the current output line and ends the line';
CREATE FUNCTION dbms_output.new_line() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_output_new_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.new_line() IS 'ends the current output line';
CREATE FUNCTION dbms_output.get_line(OUT line text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_output_get_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_line() IS 'reads the next buffered line; status 0 when there was one, 1 otherwise';
CREATE FUNCTION dbms_output.get_lines(OUT lines text[], INOUT numlines int4)
AS 'MODULE_PATHNAME', 'dbms_output_get_lines' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_lines(int4) IS 'reads up to numlines buffered lines into an array';
