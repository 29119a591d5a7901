-- zarvik upgrade from 1.0 to 1.1: every change to the SQL surface since 1.0.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.1'" to load this file. \quit

-- Support functions behind operators, casts, types, aggregates and triggers.
CREATE SCHEMA zarvik_internal;
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;

-- UTL_FILE: Oracle directory names, only absolute directories, no file access for PUBLIC.
ALTER TABLE utl_file.utl_file_dir ADD COLUMN dirname text;
ALTER TABLE utl_file.utl_file_dir ADD CONSTRAINT utl_file_dir_dirname_key UNIQUE (dirname);
-- Rows that are not absolute paths permit nothing now; name them instead of keeping them.
DO $$
DECLARE
    bad text;
BEGIN
    SELECT string_agg(coalesce(quote_literal(dir), 'NULL'), ', ' ORDER BY dir)
    INTO bad FROM utl_file.utl_file_dir WHERE dir IS NULL OR substr(dir, 1, 1) <> '/';
    IF bad IS NOT NULL THEN
        RAISE EXCEPTION 'utl_file.utl_file_dir has rows that are not absolute directory paths: %', bad
            USING ERRCODE = 'check_violation',
                  HINT = 'Delete or correct those rows of utl_file.utl_file_dir, then update again.';
    END IF;
END $$;
ALTER TABLE utl_file.utl_file_dir ADD CONSTRAINT utl_file_dir_dir_absolute
    CHECK (dir IS NOT NULL AND substr(dir, 1, 1) = '/');
COMMENT ON COLUMN utl_file.utl_file_dir.dirname IS
    'Oracle directory name: a location equal to it means this row''s dir';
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
