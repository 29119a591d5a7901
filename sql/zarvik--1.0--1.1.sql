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
-- A readable catalog: support functions move to zarvik_internal, parameters get names, and
-- every schema, type, view, table, aggregate and user-facing function gets a comment.
-- Moving keeps each function's identity, so operators, casts, types, aggregates, triggers and
-- grants that use them stay as they are.
ALTER FUNCTION oracle.varchar2in(cstring, oid, int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2out(oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2recv(internal, oid, int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2send(oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2typmodin(cstring[]) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2typmodout(int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_transform(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2(oracle.varchar2, int4, bool) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_eq(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_ne(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_lt(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_le(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_gt(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_ge(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_cmp(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_sortsupport(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_hash(oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.varchar2_concat(oracle.varchar2, oracle.varchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2in(cstring, oid, int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2out(oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2recv(internal, oid, int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2send(oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2typmodin(cstring[]) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2typmodout(int4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2(oracle.nvarchar2, int4, bool) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_eq(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_ne(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_lt(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_le(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_gt(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_ge(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_sortsupport(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_hash(oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.nvarchar2_concat(oracle.nvarchar2, oracle.nvarchar2) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.listagg1_transfn(internal, text) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.listagg2_transfn(internal, text, text) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.wm_concat_transfn(internal, text) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.listagg_finalfn(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.median4_transfn(internal, float4) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.median4_finalfn(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.median8_transfn(internal, float8) SET SCHEMA zarvik_internal;
ALTER FUNCTION oracle.median8_finalfn(internal) SET SCHEMA zarvik_internal;
ALTER FUNCTION dbms_alert.defered_signal() SET SCHEMA zarvik_internal;
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 110000 THEN
        ALTER FUNCTION oracle.varchar2_hash_extended(oracle.varchar2, int8) SET SCHEMA zarvik_internal;
        ALTER FUNCTION oracle.nvarchar2_hash_extended(oracle.nvarchar2, int8) SET SCHEMA zarvik_internal;
    END IF;
END $$;

-- Parameter names.  CREATE OR REPLACE cannot rename a parameter, and dropping and creating the
-- function again would lose its grants and what depends on it: the names are set in place,
-- which is all that renaming a parameter changes.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
        ('oracle.lnnvl(bool)', '{condition}'),
        ('oracle.concat(text, text)', '{str1,str2}'),
        ('oracle.set_nls_sort(text)', '{locale}'),
        ('oracle.nlssort(text, text)', '{str,locale}'),
        ('oracle.dump("any")', '{value}'),
        ('oracle.dump("any", int4)', '{value,format}'),
        ('dbms_output.serveroutput(bool)', '{enabled}'),
        ('dbms_output.put(text)', '{item}'),
        ('dbms_output.put_line(text)', '{item}'),
        ('dbms_pipe.pack_message(text)', '{value}'),
        ('dbms_pipe.pack_message(date)', '{value}'),
        ('dbms_pipe.pack_message(timestamp)', '{value}'),
        ('dbms_pipe.pack_message(numeric)', '{value}'),
        ('dbms_pipe.pack_message(integer)', '{value}'),
        ('dbms_pipe.pack_message(bigint)', '{value}'),
        ('dbms_pipe.pack_message(bytea)', '{value}'),
        ('dbms_pipe.pack_message(record)', '{value}'),
        ('oracle.length(bpchar)', '{str}'),
        ('oracle.lpad(text, int4, text)', '{str,width,fill}'),
        ('oracle.rpad(text, int4, text)', '{str,width,fill}'),
        ('oracle.lpad(text, int4)', '{str,width}'),
        ('oracle.rpad(text, int4)', '{str,width}'),
        ('oracle.to_char(int4)', '{value}'),
        ('oracle.to_char(int8)', '{value}'),
        ('oracle.to_char(float4)', '{value}'),
        ('oracle.to_char(float8)', '{value}'),
        ('oracle.to_char(numeric)', '{value}'),
        ('oracle.to_char(timestamp)', '{value}'),
        ('oracle.to_number(text)', '{str}'),
        ('oracle.to_multi_byte(text)', '{str}'),
        ('oracle.to_single_byte(text)', '{str}'),
        ('oracle.listagg(text)', '{value}'),
        ('oracle.listagg(text, text)', '{value,delimiter}'),
        ('oracle.wm_concat(text)', '{value}'),
        ('oracle.median(float4)', '{value}'),
        ('oracle.median(float8)', '{value}'),
        ('dbms_utility.format_call_stack(text)', '{layout}')) AS t(sig, names) LOOP
        UPDATE pg_catalog.pg_proc SET proargnames = r.names::text[]
        WHERE oid = r.sig::regprocedure AND pronargs = cardinality(r.names::text[]);
        IF NOT FOUND THEN
            RAISE EXCEPTION 'cannot name the parameters of %', r.sig;
        END IF;
    END LOOP;
    -- nvl and nvl2 take anycompatible or anyelement depending on the server.
    UPDATE pg_catalog.pg_proc
    SET proargnames = CASE proname WHEN 'nvl' THEN '{expr1,expr2}'::text[]
                                   ELSE '{expr1,expr2,expr3}'::text[] END
    WHERE pronamespace = 'oracle'::regnamespace AND proname IN ('nvl', 'nvl2')
          AND oid IN (SELECT objid FROM pg_catalog.pg_depend WHERE classid = 'pg_catalog.pg_proc'::regclass
                      AND refclassid = 'pg_catalog.pg_extension'::regclass AND deptype = 'e'
                      AND refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = 'zarvik'));
    -- decode(expr, search1, result1, ..., searchN, resultN [, default_result])
    UPDATE pg_catalog.pg_proc p
    SET proargnames = ARRAY['expr']
        || (SELECT array_agg(v.name ORDER BY i, v.o)
            FROM generate_series(1, (p.pronargs - 1) / 2) i,
                 LATERAL (VALUES (1, 'search' || i), (2, 'result' || i)) v(o, name))
        || CASE WHEN p.pronargs % 2 = 0 THEN ARRAY['default_result'] ELSE '{}'::text[] END
    WHERE pronamespace = 'oracle'::regnamespace AND proname = 'decode'
          AND oid IN (SELECT objid FROM pg_catalog.pg_depend WHERE classid = 'pg_catalog.pg_proc'::regclass
                      AND refclassid = 'pg_catalog.pg_extension'::regclass AND deptype = 'e'
                      AND refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = 'zarvik'));
END $$;

-- Comments.
COMMENT ON SCHEMA oracle IS 'Oracle standalone functions, the varchar2 and nvarchar2 types and the aggregates';
COMMENT ON SCHEMA zarvik_internal IS 'support functions of zarvik''s types, operators, casts, aggregates and triggers; not for direct calls';
COMMENT ON TYPE oracle.varchar2 IS 'Oracle VARCHAR2: a string whose declared length counts bytes';
COMMENT ON TYPE oracle.nvarchar2 IS 'Oracle NVARCHAR2: a string whose declared length counts characters';
COMMENT ON FUNCTION oracle.get_major_version() IS 'major version of the server the library was built for, as text (e.g. PostgreSQL 15)';
COMMENT ON FUNCTION oracle.get_major_version_num() IS 'major version number of the server the library was built for';
COMMENT ON FUNCTION oracle.get_full_version_num() IS 'full version number of the server the library was built for';
COMMENT ON FUNCTION oracle.get_platform() IS 'the platform word of the library''s build (e.g. 64bit)';
COMMENT ON FUNCTION oracle.get_status() IS 'release status of the server the library was built for';
COMMENT ON FUNCTION oracle.lnnvl(bool) IS 'true when the condition is false or NULL, false when it is true';
COMMENT ON FUNCTION oracle.concat(text, text) IS 'concatenates two strings, skipping a NULL one';
COMMENT ON FUNCTION oracle.set_nls_sort(text) IS 'sets the session''s default sort locale for nlssort';
COMMENT ON FUNCTION oracle.nlssort(text, text) IS 'sort key of a string under a locale (default: the session''s, see set_nls_sort)';
COMMENT ON FUNCTION oracle.dump("any") IS 'type code, length and bytes of a value''s internal representation';
COMMENT ON FUNCTION oracle.dump("any", int4) IS 'type code, length and bytes of a value''s internal representation, in format 8, 10, 16 or 17';
COMMENT ON SCHEMA dbms_output IS 'DBMS_OUTPUT: the per-session output line buffer';
COMMENT ON FUNCTION dbms_output.enable() IS 'enables the output buffer with the default size of 20000 bytes';
COMMENT ON FUNCTION dbms_output.enable(int4) IS 'enables the output buffer with a size of 2000 to 1000000 bytes (NULL: 1000000)';
COMMENT ON FUNCTION dbms_output.disable() IS 'disables the output buffer and discards its lines';
COMMENT ON FUNCTION dbms_output.serveroutput(bool) IS 'sends each completed line to the client as a notice (true) or keeps it to be read back (false)';
COMMENT ON FUNCTION dbms_output.put(text) IS 'appends text to the current output line';
COMMENT ON FUNCTION dbms_output.put_line(text) IS 'appends text to the current output line and ends the line';
COMMENT ON FUNCTION dbms_output.new_line() IS 'ends the current output line';
COMMENT ON FUNCTION dbms_output.get_line() IS 'reads the next buffered line; status 0 when there was one, 1 otherwise';
COMMENT ON FUNCTION dbms_output.get_lines(int4) IS 'reads up to numlines buffered lines into an array';
COMMENT ON SCHEMA dbms_pipe IS 'DBMS_PIPE: typed messages between sessions through named pipes in shared memory';
COMMENT ON FUNCTION dbms_pipe.pack_message(text) IS 'adds a text item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(date) IS 'adds a date item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp) IS 'adds a timestamp item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(numeric) IS 'adds a number item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(integer) IS 'adds an integer (as a number item) to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(bigint) IS 'adds a bigint (as a number item) to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(bytea) IS 'adds a bytea item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.pack_message(record) IS 'adds a record item to the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.unpack_message_text() IS 'takes the next item of the received message as text';
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'takes the next item of the received message as a date';
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'takes the next item of the received message as a timestamp';
COMMENT ON FUNCTION dbms_pipe.unpack_message_number() IS 'takes the next item of the received message as a number';
COMMENT ON FUNCTION dbms_pipe.unpack_message_bytea() IS 'takes the next item of the received message as bytea';
COMMENT ON FUNCTION dbms_pipe.unpack_message_record() IS 'takes the next item of the received message as a record';
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'type code of the next item of the received message (0 when none is left)';
COMMENT ON FUNCTION dbms_pipe.reset_buffer() IS 'empties the session''s message buffer';
COMMENT ON FUNCTION dbms_pipe.send_message(text, int4, int4) IS 'sends the session''s message buffer into a pipe, waiting up to timeout seconds for room; 0 sent, 1 timed out';
COMMENT ON FUNCTION dbms_pipe.receive_message(text, int4) IS 'receives the next message of a pipe, waiting up to timeout seconds; 0 received, 1 timed out';
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4, bool) IS 'creates an explicit pipe with a size limit, private to its owner or public';
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4) IS 'creates an explicit public pipe with a size limit';
COMMENT ON FUNCTION dbms_pipe.create_pipe(text) IS 'creates an explicit public pipe';
COMMENT ON FUNCTION dbms_pipe.purge(text) IS 'discards every message of a pipe';
COMMENT ON FUNCTION dbms_pipe.remove_pipe(text) IS 'removes a pipe and its messages';
COMMENT ON FUNCTION dbms_pipe.unique_session_name() IS 'a name unique to this session, for a reply pipe';
COMMENT ON FUNCTION dbms_pipe.list_pipes() IS 'every pipe with its message count, size, limit, privacy and owner';
COMMENT ON VIEW dbms_pipe.db_pipes IS 'every pipe with its message count, size, limit, privacy and owner';
COMMENT ON SCHEMA dbms_alert IS 'DBMS_ALERT: events signalled at commit by one session and awaited by others';
COMMENT ON FUNCTION dbms_alert.register(text) IS 'registers the session for an alert';
COMMENT ON FUNCTION dbms_alert.remove(text) IS 'ends the session''s registration for an alert';
COMMENT ON FUNCTION dbms_alert.removeall() IS 'ends every alert registration of the session';
COMMENT ON FUNCTION dbms_alert.waitone(text, float8) IS 'waits up to timeout seconds for a registered alert; status 0 with its message, or 1 on timeout';
COMMENT ON FUNCTION dbms_alert.waitany(float8) IS 'waits up to timeout seconds for any registered alert; status 0 with its name and message, or 1 on timeout';
COMMENT ON FUNCTION dbms_alert.signal(text, text) IS 'signals an alert with a message when the transaction commits';
COMMENT ON FUNCTION dbms_alert.set_defaults(float8) IS 'not supported: raises an error';
COMMENT ON SCHEMA utl_file IS 'UTL_FILE: server-side text files behind handles, limited to permitted directories';
COMMENT ON DOMAIN utl_file.file_type IS 'handle of a file opened by utl_file.fopen';
COMMENT ON TABLE utl_file.utl_file_dir IS 'directories under which UTL_FILE may read and write files, one row each';
COMMENT ON FUNCTION utl_file.fopen(text, text, text, int4, name) IS 'opens a file in a permitted directory for reading (r), writing (w) or appending (a) and returns its handle';
COMMENT ON FUNCTION utl_file.is_open(utl_file.file_type) IS 'true when the handle refers to an open file';
COMMENT ON FUNCTION utl_file.get_line(utl_file.file_type, int4) IS 'reads the next line of a file (at most len characters)';
COMMENT ON FUNCTION utl_file.get_nextline(utl_file.file_type) IS 'reads the next line of a file, NULL at its end';
COMMENT ON FUNCTION utl_file.put(utl_file.file_type, text) IS 'writes text to a file without ending the line';
COMMENT ON FUNCTION utl_file.put_line(utl_file.file_type, text, bool) IS 'writes text and a line end to a file, flushing it when asked';
COMMENT ON FUNCTION utl_file.new_line(utl_file.file_type, int4) IS 'writes one or more line ends to a file';
COMMENT ON FUNCTION utl_file.putf(utl_file.file_type, text, text, text, text, text, text) IS 'writes a format to a file, %s replaced by the arguments in turn and \n by a line end';
COMMENT ON FUNCTION utl_file.fflush(utl_file.file_type) IS 'writes a file''s buffered output to disk';
COMMENT ON FUNCTION utl_file.fclose(utl_file.file_type) IS 'closes a file and returns NULL';
COMMENT ON FUNCTION utl_file.fclose_all() IS 'closes every file the session opened';
COMMENT ON FUNCTION utl_file.fremove(text, text) IS 'removes a file in a permitted directory';
COMMENT ON FUNCTION utl_file.frename(text, text, text, text, bool) IS 'renames or moves a file between permitted directories';
COMMENT ON FUNCTION utl_file.fcopy(text, text, text, text, int4, int4) IS 'copies a file, or a range of its lines, between permitted directories';
COMMENT ON FUNCTION utl_file.fgetattr(text, text) IS 'whether a file exists, its length in bytes and its block size';
COMMENT ON FUNCTION utl_file.tmpdir() IS 'the server''s directory for temporary files';
COMMENT ON FUNCTION oracle.next_day(date, text) IS 'the first date after the given one that falls on a weekday, given by name';
COMMENT ON FUNCTION oracle.next_day(date, int4) IS 'the first date after the given one that falls on a weekday, given by number (1 Sunday to 7 Saturday)';
COMMENT ON FUNCTION oracle.last_day(date) IS 'the last day of the date''s month';
COMMENT ON FUNCTION oracle.months_between(date, date) IS 'the number of months between two dates, fractions counted in 31sts of a month';
COMMENT ON FUNCTION oracle.add_months(date, int4) IS 'the date some months later; a month end stays a month end';
COMMENT ON FUNCTION oracle.to_date(text) IS 'converts text to a timestamp, read with zarvik.nls_date_format when it is set';
COMMENT ON FUNCTION oracle.sysdate() IS 'the statement start time in the zone zarvik.timezone';
COMMENT ON FUNCTION oracle.sessiontimezone() IS 'the session''s time zone';
COMMENT ON FUNCTION oracle.dbtimezone() IS 'the database time zone (zarvik.timezone)';
COMMENT ON FUNCTION oracle.trunc(date, text) IS 'truncates a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
COMMENT ON FUNCTION oracle.round(date, text) IS 'rounds a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
COMMENT ON FUNCTION oracle.trunc(timestamp, text) IS 'truncates a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
COMMENT ON FUNCTION oracle.round(timestamp, text) IS 'rounds a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
COMMENT ON FUNCTION oracle.trunc(timestamptz, text) IS 'truncates a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';
COMMENT ON FUNCTION oracle.round(timestamptz, text) IS 'rounds a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';
COMMENT ON FUNCTION oracle.trunc(date) IS 'truncates a date to the day (format DDD)';
COMMENT ON FUNCTION oracle.round(date) IS 'rounds a date to the day (format DDD)';
COMMENT ON FUNCTION oracle.trunc(timestamp) IS 'truncates a timestamp to the day (format DDD)';
COMMENT ON FUNCTION oracle.round(timestamp) IS 'rounds a timestamp to the nearest day (format DDD)';
COMMENT ON FUNCTION oracle.trunc(timestamptz) IS 'truncates a timestamp with time zone to the day in the session''s time zone';
COMMENT ON FUNCTION oracle.round(timestamptz) IS 'rounds a timestamp with time zone to the nearest day in the session''s time zone';
COMMENT ON SCHEMA plvdate IS 'PLVdate: the per-session business-day calendar';
COMMENT ON FUNCTION plvdate.add_bizdays(date, int4) IS 'the date a number of business days later (or earlier, when negative)';
COMMENT ON FUNCTION plvdate.nearest_bizday(date) IS 'the business day nearest to a date';
COMMENT ON FUNCTION plvdate.next_bizday(date) IS 'the first business day after a date';
COMMENT ON FUNCTION plvdate.prev_bizday(date) IS 'the last business day before a date';
COMMENT ON FUNCTION plvdate.bizdays_between(date, date) IS 'the number of business days between two dates';
COMMENT ON FUNCTION plvdate.isbizday(date) IS 'true when a date is a business day';
COMMENT ON FUNCTION plvdate.set_nonbizday(text) IS 'makes a weekday, given by name, a day off';
COMMENT ON FUNCTION plvdate.unset_nonbizday(text) IS 'makes a weekday, given by name, a business day again';
COMMENT ON FUNCTION plvdate.set_nonbizday(date, bool) IS 'makes a date a holiday, every year when repeat is true';
COMMENT ON FUNCTION plvdate.unset_nonbizday(date, bool) IS 'removes a holiday set with set_nonbizday';
COMMENT ON FUNCTION plvdate.use_easter(bool) IS 'counts Easter Sunday and Monday as holidays (or not)';
COMMENT ON FUNCTION plvdate.unuse_easter() IS 'stops counting Easter Sunday and Monday as holidays';
COMMENT ON FUNCTION plvdate.using_easter() IS 'true when Easter Sunday and Monday count as holidays';
COMMENT ON FUNCTION plvdate.use_great_friday(bool) IS 'counts Good Friday as a holiday (or not)';
COMMENT ON FUNCTION plvdate.unuse_great_friday() IS 'stops counting Good Friday as a holiday';
COMMENT ON FUNCTION plvdate.using_great_friday() IS 'true when Good Friday counts as a holiday';
COMMENT ON FUNCTION plvdate.include_start(bool) IS 'counts the start date in bizdays_between (or not)';
COMMENT ON FUNCTION plvdate.noinclude_start() IS 'stops counting the start date in bizdays_between';
COMMENT ON FUNCTION plvdate.including_start() IS 'true when bizdays_between counts the start date';
COMMENT ON FUNCTION plvdate.default_holidays(text) IS 'loads the holidays of a country: Czech, Germany, Poland, Austria, Slovakia, Russia, Gb or Usa';
COMMENT ON FUNCTION plvdate.version() IS 'version of the PLVdate calendar code';
COMMENT ON FUNCTION plvdate.days_inmonth(date) IS 'the number of days in the date''s month';
COMMENT ON FUNCTION plvdate.isleapyear(date) IS 'true when the date''s year is a leap year';
COMMENT ON SCHEMA plvstr IS 'PLVstr: string utilities counted in characters';
COMMENT ON SCHEMA plvchr IS 'PLVchr: single-character functions';
COMMENT ON FUNCTION oracle.substr(text, int4) IS 'Oracle SUBSTR: the rest of a string from a character position (negative: from the end)';
COMMENT ON FUNCTION oracle.substr(text, int4, int4) IS 'Oracle SUBSTR: len characters of a string from a position (negative: from the end)';
COMMENT ON FUNCTION oracle.instr(text, text) IS 'Oracle INSTR: character position of the first occurrence of a pattern, 0 if none';
COMMENT ON FUNCTION oracle.instr(text, text, int4) IS 'Oracle INSTR: character position of a pattern searched from start (negative: backwards from the end)';
COMMENT ON FUNCTION oracle.instr(text, text, int4, int4) IS 'Oracle INSTR: character position of the nth occurrence of a pattern searched from start';
COMMENT ON FUNCTION plvstr.substr(text, int4) IS 'the rest of a string from a character position (negative: from the end)';
COMMENT ON FUNCTION plvstr.substr(text, int4, int4) IS 'len characters of a string from a position (negative: from the end)';
COMMENT ON FUNCTION plvstr.instr(text, text) IS 'character position of the first occurrence of a pattern, 0 if none';
COMMENT ON FUNCTION plvstr.instr(text, text, int4) IS 'character position of a pattern searched from start (negative: backwards from the end)';
COMMENT ON FUNCTION plvstr.instr(text, text, int4, int4) IS 'character position of the nth occurrence of a pattern searched from start';
COMMENT ON FUNCTION plvstr.normalize(text) IS 'replaces runs of white space by one space and trims the ends';
COMMENT ON FUNCTION plvstr.is_prefix(text, text, bool) IS 'true when a string starts with a prefix, case-sensitively unless cs is false';
COMMENT ON FUNCTION plvstr.is_prefix(int4, int4) IS 'true when the decimal digits of a number start with those of another';
COMMENT ON FUNCTION plvstr.is_prefix(int8, int8) IS 'true when the decimal digits of a number start with those of another';
COMMENT ON FUNCTION plvstr.rvrs(text, int4, int4) IS 'reverses a string, or the part of it from start to end';
COMMENT ON FUNCTION plvstr.lpart(text, text, int4, int4, bool) IS 'the part of a string before the nth occurrence of a delimiter';
COMMENT ON FUNCTION plvstr.rpart(text, text, int4, int4, bool) IS 'the part of a string after the nth occurrence of a delimiter';
COMMENT ON FUNCTION plvstr.lstrip(text, text, int4) IS 'removes up to num leading repetitions of a substring';
COMMENT ON FUNCTION plvstr.rstrip(text, text, int4) IS 'removes up to num trailing repetitions of a substring';
COMMENT ON FUNCTION plvstr.left(text, int4) IS 'the first n characters of a string (negative: all but the last)';
COMMENT ON FUNCTION plvstr.right(text, int4) IS 'the last n characters of a string (negative: all but the first)';
COMMENT ON FUNCTION plvstr.swap(text, text, int4, int4) IS 'replaces oldlen characters from start with another string';
COMMENT ON FUNCTION plvstr.betwn(text, int4, int4, bool) IS 'the characters between two positions, inclusive or not';
COMMENT ON FUNCTION plvstr.betwn(text, text, text, int4, int4, bool, bool) IS 'the text between the nth occurrences of two delimiters';
COMMENT ON FUNCTION plvchr.nth(text, int4) IS 'the nth character of a string';
COMMENT ON FUNCTION plvchr.first(text) IS 'the first character of a string';
COMMENT ON FUNCTION plvchr.last(text) IS 'the last character of a string';
COMMENT ON FUNCTION plvchr.char_name(text) IS 'the name of a control character (NL, CR, SP, ...), otherwise the first character itself';
COMMENT ON FUNCTION plvchr.is_kind(int4, int4) IS 'true when a character code is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';
COMMENT ON FUNCTION plvchr.is_kind(text, int4) IS 'true when a string''s first character is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';
COMMENT ON FUNCTION plvchr.is_blank(int4) IS 'true when a character code is a blank';
COMMENT ON FUNCTION plvchr.is_blank(text) IS 'true when a string''s first character is a blank';
COMMENT ON FUNCTION plvchr.is_digit(int4) IS 'true when a character code is a digit';
COMMENT ON FUNCTION plvchr.is_digit(text) IS 'true when a string''s first character is a digit';
COMMENT ON FUNCTION plvchr.is_quote(int4) IS 'true when a character code is a single quote';
COMMENT ON FUNCTION plvchr.is_quote(text) IS 'true when a string''s first character is a single quote';
COMMENT ON FUNCTION plvchr.is_other(int4) IS 'true when a character code is a space or ASCII punctuation';
COMMENT ON FUNCTION plvchr.is_other(text) IS 'true when a string''s first character is a space or ASCII punctuation';
COMMENT ON FUNCTION plvchr.is_letter(int4) IS 'true when a character code is a letter';
COMMENT ON FUNCTION plvchr.is_letter(text) IS 'true when a string''s first character is a letter';
COMMENT ON SCHEMA plvsubst IS 'PLVsubst: template substitution';
COMMENT ON FUNCTION plvsubst.string(text, anyarray, text) IS 'replaces each keyword of a template by the next element of an array';
COMMENT ON FUNCTION plvsubst.string(text, text, text, text) IS 'replaces each keyword of a template by the next value of a delimited list';
COMMENT ON FUNCTION plvsubst.setsubst(text) IS 'sets the session''s substitution keyword';
COMMENT ON FUNCTION plvsubst.setsubst() IS 'restores the default substitution keyword %s';
COMMENT ON FUNCTION plvsubst.subst() IS 'the session''s substitution keyword';
COMMENT ON FUNCTION oracle.length(bpchar) IS 'length of a char value in characters, trailing blanks included';
COMMENT ON FUNCTION oracle.lpad(text, int4, text) IS 'pads a string on the left with a fill to a display width';
COMMENT ON FUNCTION oracle.rpad(text, int4, text) IS 'pads a string on the right with a fill to a display width';
COMMENT ON FUNCTION oracle.lpad(text, int4) IS 'pads a string on the left with spaces to a display width';
COMMENT ON FUNCTION oracle.rpad(text, int4) IS 'pads a string on the right with spaces to a display width';
COMMENT ON FUNCTION oracle.to_char(int4) IS 'an integer as text';
COMMENT ON FUNCTION oracle.to_char(int8) IS 'a bigint as text';
COMMENT ON FUNCTION oracle.to_char(float4) IS 'a real as text with the locale''s decimal point';
COMMENT ON FUNCTION oracle.to_char(float8) IS 'a double precision as text with the locale''s decimal point';
COMMENT ON FUNCTION oracle.to_char(numeric) IS 'a number as text with the locale''s decimal point, without trailing fractional zeros';
COMMENT ON FUNCTION oracle.to_char(timestamp) IS 'a timestamp as text, in zarvik.nls_date_format when it is set';
COMMENT ON FUNCTION oracle.to_number(text) IS 'converts text to a number';
COMMENT ON FUNCTION oracle.to_multi_byte(text) IS 'converts ASCII characters to their full-width forms';
COMMENT ON FUNCTION oracle.to_single_byte(text) IS 'converts full-width characters to their ASCII forms';
COMMENT ON SCHEMA dbms_assert IS 'DBMS_ASSERT: quoting and checks of strings spliced into dynamic SQL';
COMMENT ON FUNCTION dbms_assert.enquote_literal(text) IS 'quotes a string as a SQL literal';
COMMENT ON FUNCTION dbms_assert.enquote_name(text, bool) IS 'quotes a string as a SQL identifier, lower-cased unless loweralize is false';
COMMENT ON FUNCTION dbms_assert.noop(text) IS 'returns its argument unchecked';
COMMENT ON FUNCTION dbms_assert.simple_sql_name(text) IS 'returns its argument when it is a simple SQL name, raises an error otherwise';
COMMENT ON FUNCTION dbms_assert.qualified_sql_name(text) IS 'returns its argument when it is a qualified SQL name, raises an error otherwise';
COMMENT ON FUNCTION dbms_assert.schema_name(text) IS 'returns its argument when it names a schema the caller may use, raises an error otherwise';
COMMENT ON FUNCTION dbms_assert.object_name(text) IS 'returns its argument when it names an existing relation, raises an error otherwise';
COMMENT ON SCHEMA plunit IS 'PLUnit: unit-test assertions raising check_violation';
COMMENT ON FUNCTION plunit.assert_true(bool) IS 'fails unless the condition is true';
COMMENT ON FUNCTION plunit.assert_true(bool, text) IS 'fails with a message unless the condition is true';
COMMENT ON FUNCTION plunit.assert_false(bool) IS 'fails unless the condition is false';
COMMENT ON FUNCTION plunit.assert_false(bool, text) IS 'fails with a message unless the condition is false';
COMMENT ON FUNCTION plunit.assert_null(anyelement) IS 'fails unless the value is NULL';
COMMENT ON FUNCTION plunit.assert_null(anyelement, text) IS 'fails with a message unless the value is NULL';
COMMENT ON FUNCTION plunit.assert_not_null(anyelement) IS 'fails when the value is NULL';
COMMENT ON FUNCTION plunit.assert_not_null(anyelement, text) IS 'fails with a message when the value is NULL';
COMMENT ON FUNCTION plunit.assert_equals(anyelement, anyelement) IS 'fails unless the two values are equal';
COMMENT ON FUNCTION plunit.assert_equals(anyelement, anyelement, text) IS 'fails with a message unless the two values are equal';
COMMENT ON FUNCTION plunit.assert_equals(float8, float8, float8) IS 'fails unless the two numbers differ by at most range';
COMMENT ON FUNCTION plunit.assert_equals(float8, float8, float8, text) IS 'fails with a message unless the two numbers differ by at most range';
COMMENT ON FUNCTION plunit.assert_not_equals(anyelement, anyelement) IS 'fails when the two values are equal';
COMMENT ON FUNCTION plunit.assert_not_equals(anyelement, anyelement, text) IS 'fails with a message when the two values are equal';
COMMENT ON FUNCTION plunit.assert_not_equals(float8, float8, float8) IS 'fails when the two numbers differ by at most range';
COMMENT ON FUNCTION plunit.assert_not_equals(float8, float8, float8, text) IS 'fails with a message when the two numbers differ by at most range';
COMMENT ON FUNCTION plunit.fail() IS 'fails unconditionally';
COMMENT ON FUNCTION plunit.fail(text) IS 'fails unconditionally with a message';
COMMENT ON SCHEMA dbms_random IS 'DBMS_RANDOM: per-session seeded pseudo-random values';
COMMENT ON FUNCTION dbms_random.initialize(int4) IS 'seeds the session''s generator with an integer';
COMMENT ON FUNCTION dbms_random.seed(int4) IS 'seeds the session''s generator with an integer';
COMMENT ON FUNCTION dbms_random.seed(text) IS 'seeds the session''s generator with a string';
COMMENT ON FUNCTION dbms_random.terminate() IS 'does nothing (kept for Oracle code that calls it)';
COMMENT ON FUNCTION dbms_random.random() IS 'a random integer';
COMMENT ON FUNCTION dbms_random.value() IS 'a random number at least 0 and below 1';
COMMENT ON FUNCTION dbms_random.value(float8, float8) IS 'a random number at least low and below high';
COMMENT ON FUNCTION dbms_random.normal() IS 'a random number from the standard normal distribution';
COMMENT ON FUNCTION dbms_random.string(text, int4) IS 'a random string of len characters from a set: a letters, l lower, u upper, x digits and upper, p printable';
COMMENT ON SCHEMA dbms_utility IS 'DBMS_UTILITY: the current call stack as text';
COMMENT ON FUNCTION dbms_utility.format_call_stack() IS 'the current PL/pgSQL call stack, innermost first, with a header';
COMMENT ON FUNCTION dbms_utility.format_call_stack(text) IS 'the current PL/pgSQL call stack in a layout: o with a header, p decimal identifiers, s comma-separated';
COMMENT ON SCHEMA plvlex IS 'PLVlex: the token listing of a SQL text';
COMMENT ON FUNCTION plvlex.tokens(text, bool, bool) IS 'every token of a SQL text with its position, text, key code, class, separator and form';
COMMENT ON AGGREGATE oracle.listagg(text) IS 'concatenates the values of a group';
COMMENT ON AGGREGATE oracle.listagg(text, text) IS 'concatenates the values of a group, separated by a delimiter';
COMMENT ON AGGREGATE oracle.wm_concat(text) IS 'concatenates the values of a group, separated by commas';
COMMENT ON AGGREGATE oracle.median(float4) IS 'median of the values of a group';
COMMENT ON AGGREGATE oracle.median(float8) IS 'median of the values of a group';
DO $$
DECLARE
    f record;
BEGIN
    FOR f IN SELECT oid::regprocedure AS sig, proname, pronargs FROM pg_catalog.pg_proc
             WHERE pronamespace = 'oracle'::regnamespace AND proname IN ('nvl', 'nvl2', 'decode')
                 AND oid IN (SELECT objid FROM pg_catalog.pg_depend WHERE classid = 'pg_catalog.pg_proc'::regclass
                             AND refclassid = 'pg_catalog.pg_extension'::regclass AND deptype = 'e'
                             AND refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = 'zarvik'))
    LOOP
        EXECUTE format('COMMENT ON FUNCTION %s IS %L', f.sig,
            CASE
            WHEN f.proname = 'nvl' THEN 'the first argument, or the second when the first is NULL'
            WHEN f.proname = 'nvl2' THEN 'the second argument when the first is not NULL, else the third'
            WHEN f.pronargs % 2 = 1 THEN 'the result of the first search equal to the expression (NULL matches NULL), else NULL'
            ELSE 'the result of the first search equal to the expression (NULL matches NULL), else the default'
            END);
    END LOOP;
END $$;

-- Oracle DATE with a time of day (oracle.oradate), the date functions on timestamps and
-- oradate, DUAL, and the small functions porters miss (systimestamp, sys_guid, bitand, nanvl,
-- remainder, lengthb/instrb/substrb, NUMBER positions for substr/instr/lpad/rpad,
-- raise_application_error).

-- The date functions on timestamps keep the time of day and return a timestamp.
CREATE FUNCTION oracle.add_months(day timestamp, value int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'add_months_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value timestamp) RETURNS timestamp
AS 'MODULE_PATHNAME', 'last_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 timestamp, date2 timestamp) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(timestamp, int4) IS 'timestamp some months later, same time of day; a month end stays a month end';
COMMENT ON FUNCTION oracle.last_day(timestamp) IS 'last day of the month, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, text) IS 'first later day on the named weekday, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, int4) IS 'first later day on weekday 1 (Sunday) to 7, same time of day';
COMMENT ON FUNCTION oracle.months_between(timestamp, timestamp) IS 'months from date2 to date1, fractions in 31-day months';

-- With the timestamp and oradate forms beside the date ones, an untyped literal such as
-- add_months('2024-01-31', 1) would no longer resolve to the date form; these text forms catch
-- it (and text, varchar and varchar2 values) and behave exactly as the date forms.  Reading
-- the text as a date follows DateStyle.
CREATE FUNCTION oracle.add_months(day text, value int4) RETURNS date
AS $$ SELECT oracle.add_months($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value text) RETURNS date
AS $$ SELECT oracle.last_day($1::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday text) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday int4) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 text, date2 text) RETURNS numeric
AS $$ SELECT oracle.months_between($1::date, $2::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(text, int4) IS 'add_months of the text read as a date';
COMMENT ON FUNCTION oracle.last_day(text) IS 'last_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, text) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, int4) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.months_between(text, text) IS 'months_between of the texts read as dates';

-- oracle.oradate: Oracle's DATE, a date and a time of day to the second.  Stored as a
-- timestamp without fractional seconds, so it casts to timestamp for nothing and compares,
-- hashes and sends as timestamp does.  Text input and output follow zarvik.nls_date_format.
CREATE TYPE oracle.oradate;

CREATE FUNCTION zarvik_internal.oradate_in(cstring) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_in' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_out(oracle.oradate) RETURNS cstring
AS 'MODULE_PATHNAME', 'oradate_out' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_recv(internal) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_recv' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_send(oracle.oradate) RETURNS bytea
AS 'timestamp_send' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.oradate (
    INPUT = zarvik_internal.oradate_in,
    OUTPUT = zarvik_internal.oradate_out,
    RECEIVE = zarvik_internal.oradate_recv,
    SEND = zarvik_internal.oradate_send,
    LIKE = timestamp,
    CATEGORY = 'D',
    PREFERRED = false
);
COMMENT ON TYPE oracle.oradate IS 'Oracle DATE: date and time of day to the second';

-- Casts: to timestamp and timestamptz implicitly, from date implicitly (midnight); to date
-- (dropping the time) and from timestamp and timestamptz (dropping fractional seconds) on
-- assignment.
CREATE FUNCTION zarvik_internal.oradate_timestamptz(oracle.oradate) RETURNS timestamptz
AS 'timestamp_timestamptz' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_date(oracle.oradate) RETURNS date
AS 'timestamp_date' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(date) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(timestamp) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(timestamptz) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_timestamptz' LANGUAGE C STABLE STRICT PARALLEL SAFE;

CREATE CAST (oracle.oradate AS timestamp) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.oradate AS timestamptz)
    WITH FUNCTION zarvik_internal.oradate_timestamptz(oracle.oradate) AS IMPLICIT;
CREATE CAST (oracle.oradate AS date)
    WITH FUNCTION zarvik_internal.oradate_date(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (date AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(date) AS IMPLICIT;
CREATE CAST (timestamp AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(timestamp) AS ASSIGNMENT;
CREATE CAST (timestamptz AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(timestamptz) AS ASSIGNMENT;

-- Day arithmetic: a number of days (fractions are hours, minutes and seconds, rounded to the
-- second) added or taken away, and the difference of two values in days.
CREATE FUNCTION zarvik_internal.oradate_pl_days(oracle.oradate, numeric) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_pl_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.days_pl_oradate(numeric, oracle.oradate) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'days_pl_oradate' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi_days(oracle.oradate, numeric) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_mi_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi(oracle.oradate, oracle.oradate) RETURNS numeric
AS 'MODULE_PATHNAME', 'oradate_mi' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.+ (
    LEFTARG = oracle.oradate, RIGHTARG = numeric, FUNCTION = zarvik_internal.oradate_pl_days,
    COMMUTATOR = OPERATOR(oracle.+));
CREATE OPERATOR oracle.+ (
    LEFTARG = numeric, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.days_pl_oradate,
    COMMUTATOR = OPERATOR(oracle.+));
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = numeric, FUNCTION = zarvik_internal.oradate_mi_days);
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_mi);
COMMENT ON OPERATOR oracle.+ (oracle.oradate, numeric) IS 'date plus a number of days';
COMMENT ON OPERATOR oracle.+ (numeric, oracle.oradate) IS 'a number of days plus a date';
COMMENT ON OPERATOR oracle.- (oracle.oradate, numeric) IS 'date minus a number of days';
COMMENT ON OPERATOR oracle.- (oracle.oradate, oracle.oradate) IS 'difference of two dates in days';

-- Without these, an interval would move an oradate through timestamptz, the preferred type
-- its implicit casts reach, and the result would depend on the session's zone.
CREATE FUNCTION zarvik_internal.oradate_pl_interval(oracle.oradate, interval) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_pl_interval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi_interval(oracle.oradate, interval) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_mi_interval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE OPERATOR oracle.+ (
    LEFTARG = oracle.oradate, RIGHTARG = interval, FUNCTION = zarvik_internal.oradate_pl_interval);
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = interval, FUNCTION = zarvik_internal.oradate_mi_interval);
COMMENT ON OPERATOR oracle.+ (oracle.oradate, interval) IS 'date plus an interval';
COMMENT ON OPERATOR oracle.- (oracle.oradate, interval) IS 'date minus an interval';

-- TO_CHAR(date, format) as Oracle has it: the local fields, whatever the session's zone.
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text) RETURNS text
AS 'timestamp_to_char' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text) IS 'date as text in a format';

-- Comparison: exactly timestamp's.
CREATE FUNCTION zarvik_internal.oradate_eq(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_eq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_ne(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_ne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_lt(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_le(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_gt(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_ge(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_cmp(oracle.oradate, oracle.oradate) RETURNS int4
AS 'timestamp_cmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_sortsupport(internal) RETURNS void
AS 'timestamp_sortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_hash(oracle.oradate) RETURNS int4
AS 'timestamp_hash' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_hash_extended(oracle.oradate, int8) RETURNS int8
AS 'timestamp_hash_extended' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargesel, JOIN = scalargejoinsel);
COMMENT ON OPERATOR oracle.= (oracle.oradate, oracle.oradate) IS 'equal';
COMMENT ON OPERATOR oracle.<> (oracle.oradate, oracle.oradate) IS 'not equal';
COMMENT ON OPERATOR oracle.< (oracle.oradate, oracle.oradate) IS 'less than';
COMMENT ON OPERATOR oracle.<= (oracle.oradate, oracle.oradate) IS 'less than or equal';
COMMENT ON OPERATOR oracle.> (oracle.oradate, oracle.oradate) IS 'greater than';
COMMENT ON OPERATOR oracle.>= (oracle.oradate, oracle.oradate) IS 'greater than or equal';

CREATE OPERATOR CLASS oracle.oradate_ops DEFAULT FOR TYPE oracle.oradate USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.oradate_cmp(oracle.oradate, oracle.oradate),
    FUNCTION 2 zarvik_internal.oradate_sortsupport(internal);
CREATE OPERATOR CLASS oracle.oradate_ops DEFAULT FOR TYPE oracle.oradate USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.oradate_hash(oracle.oradate),
    FUNCTION 2 zarvik_internal.oradate_hash_extended(oracle.oradate, int8);
-- Equal values are equal bytes, so btree indexes may deduplicate them.
ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
    ADD FUNCTION 4 (oracle.oradate) btequalimage(oid);

-- Comparison with timestamp and date, in the same operator families, so that an index on an
-- oradate column serves "d >= date '2024-01-01'" and "d > sysdate()", and oradate columns
-- hash-join timestamp ones.  The families do not take in the server's own timestamp and date
-- operators: those would change how the planner groups equalities of plain timestamps and
-- dates.  Without them the cross-type equalities cannot merge (a merge would sort the other
-- side by this family), so they are not marked MERGES.
DO $$
DECLARE
    ops text[] := ARRAY['lt', 'le', 'eq', 'ne', 'ge', 'gt'];
    syms text[] := ARRAY['<', '<=', '=', '<>', '>=', '>'];
    commutes int[] := ARRAY[6, 5, 3, 4, 2, 1];
    negates int[] := ARRAY[5, 6, 4, 3, 1, 2];
    sel text[] := ARRAY['scalarltsel', 'scalarlesel', 'eqsel', 'neqsel', 'scalargesel', 'scalargtsel'];
    joinsel text[] := ARRAY['scalarltjoinsel', 'scalarlejoinsel', 'eqjoinsel', 'neqjoinsel',
                            'scalargejoinsel', 'scalargtjoinsel'];
    -- left type, right type, name stem, the server function stem
    pairs text[] := ARRAY[
        ['oracle.oradate', 'timestamp', 'oradate_%s_timestamp', 'timestamp_%s'],
        ['timestamp', 'oracle.oradate', 'timestamp_%s_oradate', 'timestamp_%s'],
        ['oracle.oradate', 'date', 'oradate_%s_date', 'timestamp_%s_date'],
        ['date', 'oracle.oradate', 'date_%s_oradate', 'date_%s_timestamp']];
    cmps text[] := ARRAY['timestamp_cmp', 'timestamp_cmp', 'timestamp_cmp_date', 'date_cmp_timestamp'];
    strategy int[] := ARRAY[1, 2, 3, 0, 4, 5];
    p int;
    i int;
    extra text;
BEGIN
    FOR p IN 1..4 LOOP
        FOR i IN 1..6 LOOP
            EXECUTE format('CREATE FUNCTION zarvik_internal.%s(%s, %s) RETURNS bool
                AS %L LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF',
                format(pairs[p][3], ops[i]), pairs[p][1], pairs[p][2], format(pairs[p][4], ops[i]));
            extra := CASE WHEN ops[i] = 'eq' AND p <= 2 THEN ', HASHES' ELSE '' END;
            EXECUTE format('CREATE OPERATOR oracle.%s (LEFTARG = %s, RIGHTARG = %s,
                FUNCTION = zarvik_internal.%s, COMMUTATOR = OPERATOR(oracle.%s),
                NEGATOR = OPERATOR(oracle.%s), RESTRICT = %s, JOIN = %s%s)',
                syms[i], pairs[p][1], pairs[p][2], format(pairs[p][3], ops[i]),
                syms[commutes[i]], syms[negates[i]], sel[i], joinsel[i], extra);
            EXECUTE format('COMMENT ON OPERATOR oracle.%s (%s, %s) IS %L',
                syms[i], pairs[p][1], pairs[p][2], 'compares a date with a ' ||
                CASE WHEN 'date' IN (pairs[p][1], pairs[p][2]) THEN 'date at midnight'
                     ELSE 'timestamp' END);
        END LOOP;
        EXECUTE format('CREATE FUNCTION zarvik_internal.%s(%s, %s) RETURNS int4
            AS %L LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF',
            format(pairs[p][3], 'cmp'), pairs[p][1], pairs[p][2], cmps[p]);
        FOR i IN 1..6 LOOP
            CONTINUE WHEN strategy[i] = 0;
            EXECUTE format('ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
                ADD OPERATOR %s oracle.%s (%s, %s)', strategy[i], syms[i], pairs[p][1], pairs[p][2]);
        END LOOP;
        EXECUTE format('ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
            ADD FUNCTION 1 (%1$s, %2$s) zarvik_internal.%3$s(%1$s, %2$s)',
            pairs[p][1], pairs[p][2], format(pairs[p][3], 'cmp'));
    END LOOP;
END $$;
ALTER OPERATOR FAMILY oracle.oradate_ops USING hash ADD
    OPERATOR 1 oracle.= (oracle.oradate, timestamp), OPERATOR 1 oracle.= (timestamp, oracle.oradate),
    FUNCTION 1 (timestamp) pg_catalog.timestamp_hash(timestamp),
    FUNCTION 2 (timestamp) pg_catalog.timestamp_hash_extended(timestamp, int8);

-- min and max of oradate values are oradate (without these, the server's timestamptz forms
-- would be chosen through the implicit cast).
CREATE FUNCTION zarvik_internal.oradate_smaller(oracle.oradate, oracle.oradate) RETURNS oracle.oradate
AS 'timestamp_smaller' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_larger(oracle.oradate, oracle.oradate) RETURNS oracle.oradate
AS 'timestamp_larger' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE AGGREGATE oracle.min(value oracle.oradate) (
    SFUNC = zarvik_internal.oradate_smaller, STYPE = oracle.oradate, SORTOP = OPERATOR(oracle.<),
    COMBINEFUNC = zarvik_internal.oradate_smaller, PARALLEL = SAFE);
CREATE AGGREGATE oracle.max(value oracle.oradate) (
    SFUNC = zarvik_internal.oradate_larger, STYPE = oracle.oradate, SORTOP = OPERATOR(oracle.>),
    COMBINEFUNC = zarvik_internal.oradate_larger, PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.min(oracle.oradate) IS 'earliest date';
COMMENT ON AGGREGATE oracle.max(oracle.oradate) IS 'latest date';

-- The date functions on oradate keep the time of day and return an oradate; the C functions
-- are the timestamp ones.
CREATE FUNCTION oracle.add_months(day oracle.oradate, value int4) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'add_months_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value oracle.oradate) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'last_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value oracle.oradate, weekday text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'next_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value oracle.oradate, weekday int4) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'next_day_timestamp_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 oracle.oradate, date2 oracle.oradate) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value oracle.oradate, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value oracle.oradate, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value oracle.oradate) RETURNS oracle.oradate
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value oracle.oradate) RETURNS oracle.oradate
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(oracle.oradate, int4) IS 'date some months later, same time of day; a month end stays a month end';
COMMENT ON FUNCTION oracle.last_day(oracle.oradate) IS 'last day of the month, same time of day';
COMMENT ON FUNCTION oracle.next_day(oracle.oradate, text) IS 'first later date on the named weekday, same time of day';
COMMENT ON FUNCTION oracle.next_day(oracle.oradate, int4) IS 'first later date on weekday 1 (Sunday) to 7, same time of day';
COMMENT ON FUNCTION oracle.months_between(oracle.oradate, oracle.oradate) IS 'months from date2 to date1, fractions in 31-day months';
COMMENT ON FUNCTION oracle.trunc(oracle.oradate, text) IS 'date truncated to the unit of an Oracle format';
COMMENT ON FUNCTION oracle.round(oracle.oradate, text) IS 'date rounded to the unit of an Oracle format';
COMMENT ON FUNCTION oracle.trunc(oracle.oradate) IS 'date truncated to midnight';
COMMENT ON FUNCTION oracle.round(oracle.oradate) IS 'date rounded to the nearest midnight';

-- Oracle's one-row table.
CREATE VIEW oracle.dual AS SELECT 'X'::oracle.varchar2(1) AS dummy;
GRANT SELECT ON oracle.dual TO PUBLIC;
COMMENT ON VIEW oracle.dual IS 'one row, column dummy = ''X''';

CREATE FUNCTION oracle.systimestamp() RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_systimestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.systimestamp() IS 'start of the current statement';
CREATE FUNCTION oracle.sys_guid() RETURNS bytea
AS 'MODULE_PATHNAME', 'zarvik_sys_guid' LANGUAGE C VOLATILE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sys_guid() IS '16 random bytes';

CREATE FUNCTION oracle.bitand(value1 numeric, value2 numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_bitand' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.bitand(numeric, numeric) IS 'bitwise AND of the integer parts';
CREATE FUNCTION oracle.nanvl(value float8, substitute float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nanvl(value float4, substitute float4) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.nanvl(float8, float8) IS 'substitute when value is NaN, else value';
COMMENT ON FUNCTION oracle.nanvl(float4, float4) IS 'substitute when value is NaN, else value';
CREATE FUNCTION oracle.remainder(dividend numeric, divisor numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_remainder_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.remainder(dividend float8, divisor float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_remainder_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.remainder(numeric, numeric) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';
COMMENT ON FUNCTION oracle.remainder(float8, float8) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';

-- Not strict: a NULL error number is refused like any other outside the range.
CREATE FUNCTION oracle.raise_application_error(code int4, message text,
    keep_errors bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_raise_application_error' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.raise_application_error(int4, text, bool) IS 'raise P0001 with the message; the error number in the detail';

-- Byte-counted forms: lengthb, instrb and substrb count bytes of the database encoding.
CREATE FUNCTION oracle.lengthb(str text) RETURNS int4
AS 'textoctetlen' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.substrb(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.substrb(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lengthb(text) IS 'length in bytes';
COMMENT ON FUNCTION oracle.instrb(text, text) IS 'byte position of the first occurrence of patt, 0 when none';
COMMENT ON FUNCTION oracle.instrb(text, text, int4) IS 'byte position of patt searched from byte start (backward from the end when start <= 0)';
COMMENT ON FUNCTION oracle.instrb(text, text, int4, int4) IS 'byte position of the nth occurrence of patt searched from byte start';
COMMENT ON FUNCTION oracle.substrb(text, int4) IS 'bytes from byte start to the end; characters cut become spaces';
COMMENT ON FUNCTION oracle.substrb(text, int4, int4) IS 'len bytes from byte start; characters cut become spaces';

-- Oracle NUMBER positions and lengths (2.7) count by their integer part.  The numeric forms
-- keep numeric arguments exact; the float8 forms are what smallint arguments and untyped
-- literals resolve to (float8 being the preferred number type), so that no call between the
-- int4 and numeric forms is left ambiguous.  Both truncate and call the int4 form.
CREATE FUNCTION zarvik_internal.oracle_position(numeric) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_position_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oracle_position(float8) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_position_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'float8'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION oracle.substr(str text, start %1$s) RETURNS text
            AS 'SELECT oracle.substr($1, zarvik_internal.oracle_position($2))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substr(str text, start %1$s, len %1$s) RETURNS text
            AS 'SELECT oracle.substr($1, zarvik_internal.oracle_position($2), zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instr(str text, patt text, start %1$s) RETURNS int4
            AS 'SELECT oracle.instr($1, $2, zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instr(str text, patt text, start %1$s, nth %1$s) RETURNS int4
            AS 'SELECT oracle.instr($1, $2, zarvik_internal.oracle_position($3), zarvik_internal.oracle_position($4))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substrb(str text, start %1$s) RETURNS text
            AS 'SELECT oracle.substrb($1, zarvik_internal.oracle_position($2))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substrb(str text, start %1$s, len %1$s) RETURNS text
            AS 'SELECT oracle.substrb($1, zarvik_internal.oracle_position($2), zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instrb(str text, patt text, start %1$s) RETURNS int4
            AS 'SELECT oracle.instrb($1, $2, zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instrb(str text, patt text, start %1$s, nth %1$s) RETURNS int4
            AS 'SELECT oracle.instrb($1, $2, zarvik_internal.oracle_position($3), zarvik_internal.oracle_position($4))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION oracle.substr(text, %1$s) IS 'substr with the integer part of start';
            COMMENT ON FUNCTION oracle.substr(text, %1$s, %1$s) IS 'substr with the integer parts of start and len';
            COMMENT ON FUNCTION oracle.instr(text, text, %1$s) IS 'instr with the integer part of start';
            COMMENT ON FUNCTION oracle.instr(text, text, %1$s, %1$s) IS 'instr with the integer parts of start and nth';
            COMMENT ON FUNCTION oracle.substrb(text, %1$s) IS 'substrb with the integer part of start';
            COMMENT ON FUNCTION oracle.substrb(text, %1$s, %1$s) IS 'substrb with the integer parts of start and len';
            COMMENT ON FUNCTION oracle.instrb(text, text, %1$s) IS 'instrb with the integer part of start';
            COMMENT ON FUNCTION oracle.instrb(text, text, %1$s, %1$s) IS 'instrb with the integer parts of start and nth';
        $f$, t);
    END LOOP;
END $$;

-- Oracle NUMBER widths count by their integer part, as for substr (see plvstr): numeric forms,
-- and float8 forms for smallint arguments and untyped literals.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'float8'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION oracle.lpad(str text, width %1$s, fill text) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, width %1$s, fill text) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.lpad(str text, width %1$s) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, width %1$s) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION oracle.lpad(text, %1$s, text) IS 'lpad with the integer part of width';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s, text) IS 'rpad with the integer part of width';
            COMMENT ON FUNCTION oracle.lpad(text, %1$s) IS 'lpad with spaces to the integer part of width';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s) IS 'rpad with spaces to the integer part of width';
        $f$, t);
    END LOOP;
END $$;

-- DBMS_PIPE: the view of how full the shared region is.
CREATE FUNCTION dbms_pipe.region_usage(OUT total_bytes int8, OUT used_bytes int8,
    OUT largest_free_block int8, OUT pipes int4, OUT pipe_slots int4, OUT alert_events int4,
    OUT alert_event_slots int4, OUT sessions int4, OUT session_slots int4,
    OUT undelivered_alerts int4) RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_region_usage' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.region_usage() IS
    'How full the shared region of pipes and alerts is: bytes, pipe, event and session slots, undelivered alerts';
CREATE VIEW dbms_pipe.region_usage AS SELECT * FROM dbms_pipe.region_usage();
COMMENT ON VIEW dbms_pipe.region_usage IS
    'One row: how full the shared region of pipes and alerts is';
GRANT SELECT ON dbms_pipe.region_usage TO PUBLIC;
