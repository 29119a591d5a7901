
-- UTL_FILE: server-side text files behind integer handles, limited to permitted directories.
CREATE SCHEMA utl_file;
COMMENT ON SCHEMA utl_file IS 'UTL_FILE: server-side text files behind handles, limited to permitted directories';
GRANT USAGE ON SCHEMA utl_file TO PUBLIC;

CREATE DOMAIN utl_file.file_type AS integer;
COMMENT ON DOMAIN utl_file.file_type IS 'handle of a file opened by utl_file.fopen';

-- One row per directory under which files may be read and written, optionally with the Oracle
-- directory name that stands for it as a location.  A row lets every role granted UTL_FILE act
-- on files there as the server's operating-system user, so only the owner (or a superuser)
-- changes it; everybody may read it, which the directory check needs.  A path that is not
-- absolute would be taken from the data directory: such rows are refused.
CREATE TABLE utl_file.utl_file_dir (dir text, dirname text,
    CONSTRAINT utl_file_dir_dirname_key UNIQUE (dirname),
    CONSTRAINT utl_file_dir_dir_absolute CHECK (dir IS NOT NULL AND pg_catalog.substr(dir, 1, 1) OPERATOR(pg_catalog.=) '/'));
COMMENT ON TABLE utl_file.utl_file_dir IS 'directories under which UTL_FILE may read and write files, one row each';
REVOKE ALL ON utl_file.utl_file_dir FROM PUBLIC;
GRANT SELECT ON utl_file.utl_file_dir TO PUBLIC;
SELECT pg_catalog.pg_extension_config_dump('utl_file.utl_file_dir', '');
COMMENT ON COLUMN utl_file.utl_file_dir.dirname IS
    'Oracle directory name: a location equal to it means this row''s dir';

CREATE FUNCTION utl_file.fopen(location text, filename text, open_mode text,
    max_linesize int4 DEFAULT 1024, encoding name DEFAULT NULL) RETURNS utl_file.file_type
AS 'MODULE_PATHNAME', 'utl_file_fopen' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fopen(text, text, text, int4, name) IS 'opens a file in a permitted directory for reading (r), writing (w) or appending (a) and returns its handle';
CREATE FUNCTION utl_file.is_open(file utl_file.file_type) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_is_open' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.is_open(utl_file.file_type) IS 'true when the handle refers to an open file';
CREATE FUNCTION utl_file.get_line(file utl_file.file_type, len int4 DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_get_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_line(utl_file.file_type, int4) IS 'reads the next line of a file (at most len characters)';
CREATE FUNCTION utl_file.get_nextline(file utl_file.file_type) RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_get_nextline' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_nextline(utl_file.file_type) IS 'reads the next line of a file, NULL at its end';
CREATE FUNCTION utl_file.put(file utl_file.file_type, buffer text) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_put' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put(utl_file.file_type, text) IS 'writes text to a file without ending the line';
CREATE FUNCTION utl_file.put_line(file utl_file.file_type, buffer text,
    autoflush bool DEFAULT false) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_put_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_line(utl_file.file_type, text, bool) IS 'writes text and a line end to a file, flushing it when asked';
CREATE FUNCTION utl_file.new_line(file utl_file.file_type, lines int4 DEFAULT 1) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_new_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.new_line(utl_file.file_type, int4) IS 'writes one or more line ends to a file';
CREATE FUNCTION utl_file.putf(file utl_file.file_type, format text,
    arg1 text DEFAULT NULL, arg2 text DEFAULT NULL, arg3 text DEFAULT NULL,
    arg4 text DEFAULT NULL, arg5 text DEFAULT NULL) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_putf' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.putf(utl_file.file_type, text, text, text, text, text, text) IS 'writes a format to a file, %s replaced by the arguments in turn and \n by a line end';
CREATE FUNCTION utl_file.fflush(file utl_file.file_type) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fflush' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fflush(utl_file.file_type) IS 'writes a file''s buffered output to disk';
-- Strict: closing a NULL handle (one already cleared by "f := utl_file.fclose(f)") does nothing.
CREATE FUNCTION utl_file.fclose(file utl_file.file_type) RETURNS utl_file.file_type
AS 'MODULE_PATHNAME', 'utl_file_fclose' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose(utl_file.file_type) IS 'closes a file and returns NULL';
CREATE FUNCTION utl_file.fclose_all() RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fclose_all' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose_all() IS 'closes every file the session opened';

CREATE FUNCTION utl_file.fremove(location text, filename text) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fremove' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fremove(text, text) IS 'removes a file in a permitted directory';
CREATE FUNCTION utl_file.frename(location text, filename text, dest_dir text, dest_file text,
    overwrite bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_frename' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.frename(text, text, text, text, bool) IS 'renames or moves a file between permitted directories';
CREATE FUNCTION utl_file.fcopy(src_location text, src_filename text, dest_location text,
    dest_filename text, start_line int4 DEFAULT NULL, end_line int4 DEFAULT NULL) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fcopy' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fcopy(text, text, text, text, int4, int4) IS 'copies a file, or a range of its lines, between permitted directories';
CREATE FUNCTION utl_file.fgetattr(location text, filename text,
    OUT fexists bool, OUT file_length bigint, OUT blocksize int4)
AS 'MODULE_PATHNAME', 'utl_file_fgetattr' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fgetattr(text, text) IS 'whether a file exists, its length in bytes and its block size';
CREATE FUNCTION utl_file.tmpdir() RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_tmpdir' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.tmpdir() IS 'the server''s directory for temporary files';

-- Files are read, written and removed as the server's operating-system user: only the extension's
-- owner and superusers may do so until they grant EXECUTE to a role.  is_open and tmpdir touch
-- no file.
REVOKE EXECUTE ON FUNCTION utl_file.fopen(text, text, text, int4, name),
    utl_file.get_line(utl_file.file_type, int4), utl_file.get_nextline(utl_file.file_type),
    utl_file.put(utl_file.file_type, text), utl_file.put_line(utl_file.file_type, text, bool),
    utl_file.new_line(utl_file.file_type, int4),
    utl_file.putf(utl_file.file_type, text, text, text, text, text, text),
    utl_file.fflush(utl_file.file_type), utl_file.fclose(utl_file.file_type),
    utl_file.fclose_all(), utl_file.fremove(text, text),
    utl_file.frename(text, text, text, text, bool),
    utl_file.fcopy(text, text, text, text, int4, int4), utl_file.fgetattr(text, text)
FROM PUBLIC;
