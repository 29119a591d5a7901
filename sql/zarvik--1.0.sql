-- zarvik install script.  Assembled by the Makefile from one fragment per module.

\echo Use "CREATE EXTENSION zarvik" to load this file. \quit

-- Standalone Oracle functions, the varchar2 and nvarchar2 types and the aggregates.
CREATE SCHEMA oracle;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
-- varchar2: a character type whose declared length counts bytes.  Values are stored exactly as
-- text, so comparison, hashing and sending reuse the server's text functions.
CREATE TYPE oracle.varchar2;

CREATE FUNCTION oracle.varchar2in(cstring, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2out(oracle.varchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2recv(internal, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2send(oracle.varchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'varchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.varchar2 (
    INPUT = oracle.varchar2in,
    OUTPUT = oracle.varchar2out,
    RECEIVE = oracle.varchar2recv,
    SEND = oracle.varchar2send,
    TYPMOD_IN = oracle.varchar2typmodin,
    TYPMOD_OUT = oracle.varchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);

-- Planner support shared with nvarchar2: drops coercions that cannot change a value.
CREATE FUNCTION oracle.varchar2_transform(internal) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION oracle.varchar2(oracle.varchar2, int4, bool) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.varchar2 AS oracle.varchar2)
    WITH FUNCTION oracle.varchar2(oracle.varchar2, int4, bool) AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS varchar) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (text AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
-- Trailing blanks are kept, as when Oracle turns a CHAR into a VARCHAR2.
CREATE CAST (bpchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison under the value's collation, exactly as text compares.
CREATE FUNCTION oracle.varchar2_eq(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION oracle.varchar2_ne(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION oracle.varchar2_lt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_le(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_gt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_ge(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_cmp(oracle.varchar2, oracle.varchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.varchar2_hash(oracle.varchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 oracle.varchar2_cmp(oracle.varchar2, oracle.varchar2),
    FUNCTION 2 oracle.varchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 oracle.varchar2_hash(oracle.varchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays varchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION oracle.varchar2_concat(oracle.varchar2, oracle.varchar2) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = oracle.varchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION oracle.varchar2(oracle.varchar2, int4, bool) SUPPORT oracle.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'oracle.varchar2_transform'::regproc
        WHERE oid = 'oracle.varchar2(oracle.varchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION oracle.varchar2_hash_extended(oracle.varchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING hash
            ADD FUNCTION 2 oracle.varchar2_hash_extended(oracle.varchar2, int8)';
    END IF;
END $$;
-- nvarchar2: a character type whose declared length counts characters.  Values are stored
-- exactly as text, like varchar2.
CREATE TYPE oracle.nvarchar2;

CREATE FUNCTION oracle.nvarchar2in(cstring, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2out(oracle.nvarchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2recv(internal, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2send(oracle.nvarchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'nvarchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.nvarchar2 (
    INPUT = oracle.nvarchar2in,
    OUTPUT = oracle.nvarchar2out,
    RECEIVE = oracle.nvarchar2recv,
    SEND = oracle.nvarchar2send,
    TYPMOD_IN = oracle.nvarchar2typmodin,
    TYPMOD_OUT = oracle.nvarchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);

CREATE FUNCTION oracle.nvarchar2(oracle.nvarchar2, int4, bool) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.nvarchar2 AS oracle.nvarchar2)
    WITH FUNCTION oracle.nvarchar2(oracle.nvarchar2, int4, bool) AS IMPLICIT;
CREATE CAST (oracle.nvarchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.nvarchar2 AS varchar) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (text AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (bpchar AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
-- Between the two Oracle types on assignment only: implicit both ways would make their mixed
-- comparisons ambiguous (they compare as text).
CREATE CAST (oracle.varchar2 AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (oracle.nvarchar2 AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison under the value's collation, exactly as text compares.
CREATE FUNCTION oracle.nvarchar2_eq(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION oracle.nvarchar2_ne(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION oracle.nvarchar2_lt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_le(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_gt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_ge(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nvarchar2_hash(oracle.nvarchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 oracle.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2),
    FUNCTION 2 oracle.nvarchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 oracle.nvarchar2_hash(oracle.nvarchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays nvarchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION oracle.nvarchar2_concat(oracle.nvarchar2, oracle.nvarchar2) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = oracle.nvarchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION oracle.nvarchar2(oracle.nvarchar2, int4, bool) SUPPORT oracle.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'oracle.varchar2_transform'::regproc
        WHERE oid = 'oracle.nvarchar2(oracle.nvarchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION oracle.nvarchar2_hash_extended(oracle.nvarchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING hash
            ADD FUNCTION 2 oracle.nvarchar2_hash_extended(oracle.nvarchar2, int8)';
    END IF;
END $$;

-- Server-version functions: the server headers the library was built against.
CREATE FUNCTION oracle.get_major_version() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_major_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_full_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_full_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_platform() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_platform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_status() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_status' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- General value functions.
CREATE FUNCTION oracle.lnnvl(bool) RETURNS bool
AS 'MODULE_PATHNAME', 'ora_lnnvl' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.concat(text, text) RETURNS text
AS 'MODULE_PATHNAME', 'ora_concat' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE FUNCTION oracle.set_nls_sort(text) RETURNS void
AS 'MODULE_PATHNAME', 'ora_set_nls_sort' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
-- Reads the session's sort locale, which parallel workers do not have.
CREATE FUNCTION oracle.nlssort(text, text DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'ora_nlssort' LANGUAGE C STABLE PARALLEL RESTRICTED;

CREATE FUNCTION oracle.dump("any") RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.dump("any", int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- nvl, nvl2 and decode.  From server 13 on, arguments of different but compatible types meet
-- in a common type (nvl(numeric_column, 0)); before, they must have one type.  decode's
-- expression and searches form one such group, its results and default another, so that
-- decode(n, 1, 'one', 2, 'two') compares integers and returns text.  decode takes up to 49
-- search/result pairs, with or without a default.
DO $$
DECLARE
    same text := CASE WHEN current_setting('server_version_num')::int >= 130000
                      THEN 'anycompatible' ELSE 'anyelement' END;
    result_types text[] := CASE WHEN same = 'anycompatible' THEN ARRAY['anyelement', 'text']
        ELSE ARRAY['text', 'bpchar', 'varchar', 'int4', 'int8', 'numeric', 'float8', 'date',
                   'timestamp', 'timestamptz'] END;
    r text;
    args text;
BEGIN
    EXECUTE format('CREATE FUNCTION oracle.nvl(%1$s, %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl');
    EXECUTE format('CREATE FUNCTION oracle.nvl2("any", %1$s, %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl2');

    FOREACH r IN ARRAY result_types LOOP
        args := same;
        FOR pairs IN 1..49 LOOP
            args := args || format(', %s, %s', same, r);
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s, %2$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
        END LOOP;
    END LOOP;
END $$;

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

-- DBMS_PIPE: typed messages through named pipes shared by all sessions of the server.
CREATE SCHEMA dbms_pipe;
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;

CREATE FUNCTION dbms_pipe.pack_message(text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(date) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(timestamp) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(integer) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(bigint) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(bytea) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(record) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.unpack_message_text() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_date() RETURNS date
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_timestamp() RETURNS timestamp
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_number() RETURNS numeric
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_bytea() RETURNS bytea
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_record() RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.next_item_type() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.reset_buffer() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer' LANGUAGE C VOLATILE PARALLEL UNSAFE;

-- A NULL timeout waits 365 days; a NULL maxpipesize leaves the pipe's limit alone.
CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout int4 DEFAULT NULL,
    maxpipesize int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_send_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4, private bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_2' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.create_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_1' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.purge(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_purge' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.remove_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unique_session_name() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items int4, OUT size int4,
    OUT "limit" int4, OUT private bool, OUT owner varchar) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE VIEW dbms_pipe.db_pipes AS SELECT * FROM dbms_pipe.list_pipes();
GRANT SELECT ON dbms_pipe.db_pipes TO PUBLIC;
-- DBMS_ALERT: events signalled at commit and awaited by other sessions.
CREATE SCHEMA dbms_alert;
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;

CREATE FUNCTION dbms_alert.register(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_register' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.remove(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_remove' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.removeall() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_removeall' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.waitone(name text, timeout float8 DEFAULT NULL,
    OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.waitany(timeout float8 DEFAULT NULL,
    OUT name text, OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.signal(event text, message text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.set_defaults(sensitivity float8) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults' LANGUAGE C VOLATILE PARALLEL UNSAFE;
-- Fires at commit on each session's temporary table ora_alerts (made by the first signal).
CREATE FUNCTION dbms_alert.defered_signal() RETURNS trigger
AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;

-- UTL_FILE: server-side text files behind integer handles, limited to permitted directories.
CREATE SCHEMA utl_file;
GRANT USAGE ON SCHEMA utl_file TO PUBLIC;

CREATE DOMAIN utl_file.file_type AS integer;

-- One row per directory under which files may be read and written.  A row lets every user act
-- on files there as the server's operating-system user, so only the owner (or a superuser)
-- changes it; everybody may read it, which the directory check needs.
CREATE TABLE utl_file.utl_file_dir (dir text);
REVOKE ALL ON utl_file.utl_file_dir FROM PUBLIC;
GRANT SELECT ON utl_file.utl_file_dir TO PUBLIC;
SELECT pg_catalog.pg_extension_config_dump('utl_file.utl_file_dir', '');

CREATE FUNCTION utl_file.fopen(location text, filename text, open_mode text,
    max_linesize int4 DEFAULT 1024, encoding name DEFAULT NULL) RETURNS utl_file.file_type
AS 'MODULE_PATHNAME', 'utl_file_fopen' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.is_open(file utl_file.file_type) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_is_open' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.get_line(file utl_file.file_type, len int4 DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_get_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.get_nextline(file utl_file.file_type) RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_get_nextline' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.put(file utl_file.file_type, buffer text) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_put' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.put_line(file utl_file.file_type, buffer text,
    autoflush bool DEFAULT false) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_put_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.new_line(file utl_file.file_type, lines int4 DEFAULT 1) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_new_line' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.putf(file utl_file.file_type, format text,
    arg1 text DEFAULT NULL, arg2 text DEFAULT NULL, arg3 text DEFAULT NULL,
    arg4 text DEFAULT NULL, arg5 text DEFAULT NULL) RETURNS bool
AS 'MODULE_PATHNAME', 'utl_file_putf' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.fflush(file utl_file.file_type) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fflush' LANGUAGE C VOLATILE PARALLEL UNSAFE;
-- Strict: closing a NULL handle (one already cleared by "f := utl_file.fclose(f)") does nothing.
CREATE FUNCTION utl_file.fclose(file utl_file.file_type) RETURNS utl_file.file_type
AS 'MODULE_PATHNAME', 'utl_file_fclose' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION utl_file.fclose_all() RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fclose_all' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION utl_file.fremove(location text, filename text) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fremove' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.frename(location text, filename text, dest_dir text, dest_file text,
    overwrite bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_frename' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.fcopy(src_location text, src_filename text, dest_location text,
    dest_filename text, start_line int4 DEFAULT NULL, end_line int4 DEFAULT NULL) RETURNS void
AS 'MODULE_PATHNAME', 'utl_file_fcopy' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.fgetattr(location text, filename text,
    OUT fexists bool, OUT file_length bigint, OUT blocksize int4)
AS 'MODULE_PATHNAME', 'utl_file_fgetattr' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION utl_file.tmpdir() RETURNS text
AS 'MODULE_PATHNAME', 'utl_file_tmpdir' LANGUAGE C VOLATILE PARALLEL UNSAFE;

-- Oracle date arithmetic, TO_DATE, session time, and ROUND/TRUNC by format.
CREATE FUNCTION oracle.next_day(value date, weekday text) RETURNS date
AS 'MODULE_PATHNAME', 'next_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value date, weekday int4) RETURNS date
AS 'MODULE_PATHNAME', 'next_day_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value date) RETURNS date
AS 'MODULE_PATHNAME', 'last_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 date, date2 date) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.add_months(day date, value int4) RETURNS date
AS 'MODULE_PATHNAME', 'add_months' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- These read zarvik.nls_date_format, zarvik.timezone, TimeZone or the statement start time.
CREATE FUNCTION oracle.to_date(str text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.sysdate() RETURNS timestamp
AS 'MODULE_PATHNAME', 'zarvik_sysdate' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.sessiontimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sessiontimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.dbtimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dbtimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;

CREATE FUNCTION oracle.trunc(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The session's time zone decides where a timestamptz day starts.
CREATE FUNCTION oracle.trunc(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_round' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- Without a format, ROUND and TRUNC work on the day.
CREATE FUNCTION oracle.trunc(value date) RETURNS date
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value date) RETURNS date
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;

-- PLVdate: the per-session business-day calendar.  Its state lives in the session's own
-- process, which a parallel worker does not share: readers of it run in the leader only.
CREATE SCHEMA plvdate;
GRANT USAGE ON SCHEMA plvdate TO PUBLIC;

CREATE FUNCTION plvdate.add_bizdays(day date, days int4) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_add_bizdays' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.nearest_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_nearest_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.next_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_next_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.prev_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_prev_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.bizdays_between(day1 date, day2 date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_bizdays_between' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.isbizday(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isbizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;

CREATE FUNCTION plvdate.set_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unset_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.set_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unset_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION plvdate.use_easter(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_easter' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unuse_easter() RETURNS void
AS $$ SELECT plvdate.use_easter(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.using_easter() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_easter' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.use_great_friday(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_great_friday' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.unuse_great_friday() RETURNS void
AS $$ SELECT plvdate.use_great_friday(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.using_great_friday() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_great_friday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
CREATE FUNCTION plvdate.include_start(include bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_include_start' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION plvdate.noinclude_start() RETURNS void
AS $$ SELECT plvdate.include_start(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvdate.including_start() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_including_start' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;

CREATE FUNCTION plvdate.default_holidays(country text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_default_holidays' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION plvdate.version() RETURNS cstring
AS 'MODULE_PATHNAME', 'plvdate_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvdate.days_inmonth(day date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_days_inmonth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvdate.isleapyear(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isleapyear' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- plvstr
-- Oracle-style substr and instr, PLVstr and PLVchr: strings counted in characters of the
-- database encoding.
CREATE SCHEMA plvstr;
GRANT USAGE ON SCHEMA plvstr TO PUBLIC;
CREATE SCHEMA plvchr;
GRANT USAGE ON SCHEMA plvchr TO PUBLIC;

CREATE FUNCTION oracle.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION plvstr.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION plvstr.normalize(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_normalize' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.is_prefix(str text, prefix text, cs bool DEFAULT true) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.is_prefix(str int4, prefix int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.is_prefix(str int8, prefix int8) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int64' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.rvrs(str text, start int4 DEFAULT NULL, "end" int4 DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rvrs' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION plvstr.lpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.rpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.lstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.rstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.left(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_left' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.right(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_right' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.swap(str text, replace text, start int4 DEFAULT 1,
    oldlen int4 DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_swap' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION plvstr.betwn(str text, start int4, "end" int4, inclusive bool DEFAULT true)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvstr.betwn(str text, start text, "end" text DEFAULT NULL,
    startnth int4 DEFAULT 1, endnth int4 DEFAULT 1, inclusive bool DEFAULT true,
    gotoend bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_c' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE FUNCTION plvchr.nth(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_nth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvchr.first(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_first' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvchr.last(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_last' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvchr.char_name(c text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_char_name' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvchr.is_kind(c int4, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION plvchr.is_kind(c text, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_a' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Kind codes: 1 blank, 2 digit, 3 quote, 4 other, 5 letter.
CREATE FUNCTION plvchr.is_blank(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
CREATE FUNCTION plvchr.is_blank(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
CREATE FUNCTION plvchr.is_digit(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
CREATE FUNCTION plvchr.is_digit(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
CREATE FUNCTION plvchr.is_quote(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
CREATE FUNCTION plvchr.is_quote(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
CREATE FUNCTION plvchr.is_other(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
CREATE FUNCTION plvchr.is_other(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
CREATE FUNCTION plvchr.is_letter(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
CREATE FUNCTION plvchr.is_letter(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
-- plvsubst
-- PLVsubst: template substitution with a per-session keyword (default '%s').
CREATE SCHEMA plvsubst;
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;

CREATE FUNCTION plvsubst.string(template_in text, values_in anyarray, subst_in text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_array' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',',
    subst_in text DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.setsubst(str text) RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.setsubst() RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.subst() RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_subst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
-- Padding, length and conversion.
CREATE FUNCTION oracle.length(bpchar) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_bpcharlen' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Padding counts display columns: wide East Asian characters take two.
CREATE FUNCTION oracle.lpad(text, int4, text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_lpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.rpad(text, int4, text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_rpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.lpad(text, int4) RETURNS text
AS $$ SELECT oracle.lpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.rpad(text, int4) RETURNS text
AS $$ SELECT oracle.rpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;

-- Numbers in the locale's decimal point.  The timestamp form reads zarvik.nls_date_format.
CREATE FUNCTION oracle.to_char(int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(int8) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(float4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(float8) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(numeric) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(timestamp) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_number(text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- ASCII to and from its full-width forms (UTF8, EUC_JP, EUC_JIS_2004; others unchanged).
CREATE FUNCTION oracle.to_multi_byte(text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_multi_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_single_byte(text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_single_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- listagg, wm_concat and median.
CREATE FUNCTION oracle.listagg1_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg1_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.listagg2_transfn(internal, text, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg2_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.wm_concat_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_wm_concat_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.listagg_finalfn(internal) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_listagg_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE AGGREGATE oracle.listagg(text) (
    SFUNC = oracle.listagg1_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.listagg(text, text) (
    SFUNC = oracle.listagg2_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.wm_concat(text) (
    SFUNC = oracle.wm_concat_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);

CREATE FUNCTION oracle.median4_transfn(internal, float4) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median4_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median4_finalfn(internal) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_median4_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median8_transfn(internal, float8) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median8_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median8_finalfn(internal) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_median8_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- The final function sorts the collected values in place; the state stays valid for values
-- a window frame adds later.
CREATE AGGREGATE oracle.median(float4) (
    SFUNC = oracle.median4_transfn, STYPE = internal, FINALFUNC = oracle.median4_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.median(float8) (
    SFUNC = oracle.median8_transfn, STYPE = internal, FINALFUNC = oracle.median8_finalfn,
    PARALLEL = SAFE);

-- DBMS_ASSERT: checks and quoting for strings spliced into dynamic SQL.
CREATE SCHEMA dbms_assert;
GRANT USAGE ON SCHEMA dbms_assert TO PUBLIC;

CREATE FUNCTION dbms_assert.enquote_literal(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_enquote_literal' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION dbms_assert.enquote_name(str text, loweralize bool DEFAULT true) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_enquote_name' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION dbms_assert.noop(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_noop' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The asserting functions are not strict: a NULL argument fails the assertion.
CREATE FUNCTION dbms_assert.simple_sql_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_simple_sql_name' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION dbms_assert.qualified_sql_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_qualified_sql_name' LANGUAGE C IMMUTABLE PARALLEL SAFE;
-- These two read the catalogs and the caller's privileges.
CREATE FUNCTION dbms_assert.schema_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_schema_name' LANGUAGE C STABLE PARALLEL SAFE;
CREATE FUNCTION dbms_assert.object_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_object_name' LANGUAGE C STABLE PARALLEL SAFE;

-- PLUnit: unit-test assertions.  Not strict: the functions test their NULL arguments
-- themselves.  VOLATILE because an assertion is called for its effect (raising an error):
-- the planner must not evaluate it early, e.g. in a CASE branch that is never taken.
-- Parameters are named so that a message can be passed as message => '...' (see README).
CREATE SCHEMA plunit;
GRANT USAGE ON SCHEMA plunit TO PUBLIC;

CREATE FUNCTION plunit.assert_true(condition bool) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_true' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_true(condition bool, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_true_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_false(condition bool) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_false' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_false(condition bool, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_false_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_null(actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_null' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_null(actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_null_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_null(actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_null' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_null(actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_null_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_equals(expected anyelement, actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_equals(expected anyelement, actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_equals(expected float8, actual float8, range float8) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_range' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_equals(expected float8, actual float8, range float8, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_range_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_equals(expected anyelement, actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_equals(expected anyelement, actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_equals(expected float8, actual float8, range float8) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_range' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.assert_not_equals(expected float8, actual float8, range float8, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_range_message' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.fail() RETURNS void
AS 'MODULE_PATHNAME', 'plunit_fail' LANGUAGE C VOLATILE PARALLEL SAFE;
CREATE FUNCTION plunit.fail(message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_fail_message' LANGUAGE C VOLATILE PARALLEL SAFE;

-- DBMS_RANDOM: one generator per session, so every function is volatile and parallel unsafe
-- (a parallel worker would draw from a generator of its own).
CREATE SCHEMA dbms_random;
GRANT USAGE ON SCHEMA dbms_random TO PUBLIC;

CREATE FUNCTION dbms_random.initialize(val int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_initialize' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.seed(val int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_seed_int' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.seed(val text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_seed_varchar' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.terminate() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_terminate' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.random() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_random_random' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.value() RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_value' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.value(low float8, high float8) RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_value_range' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_random.normal() RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_normal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
-- Not strict: a NULL option or length is an error, not a NULL result.
CREATE FUNCTION dbms_random.string(opt text, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_random_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;

-- DBMS_UTILITY: the call stack at the moment of the call.  VOLATILE: the result depends on
-- where the function is called from, so the planner must never fold it to a constant.
CREATE SCHEMA dbms_utility;
GRANT USAGE ON SCHEMA dbms_utility TO PUBLIC;

CREATE FUNCTION dbms_utility.format_call_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack0' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_utility.format_call_stack(text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack1' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

-- PLVlex: the token listing of a SQL text.
CREATE SCHEMA plvlex;
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;

CREATE FUNCTION plvlex.tokens(str text, skip_spaces bool, qualified_names bool,
    OUT start_pos int4, OUT token text, OUT keycode int4, OUT class text,
    OUT separator text, OUT mod text)
RETURNS SETOF record
AS 'MODULE_PATHNAME', 'plvlex_tokens' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
