-- zarvik 1.1 install script (released; frozen).  Assembled from one fragment per module.

\echo Use "CREATE EXTENSION zarvik" to load this file. \quit

-- Standalone Oracle functions, the varchar2 and nvarchar2 types and the aggregates.
CREATE SCHEMA oracle;
COMMENT ON SCHEMA oracle IS 'Oracle standalone functions, the varchar2 and nvarchar2 types and the aggregates';
GRANT USAGE ON SCHEMA oracle TO PUBLIC;

-- Support functions behind operators, casts, types, aggregates and triggers: not for direct
-- calls, and on nobody's search path.
CREATE SCHEMA zarvik_internal;
COMMENT ON SCHEMA zarvik_internal IS 'support functions of zarvik''s types, operators, casts, aggregates and triggers; not for direct calls';
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;
-- varchar2: a character type whose declared length counts bytes.  Values are stored exactly as
-- text, so comparison, hashing and sending reuse the server's text functions.
CREATE TYPE oracle.varchar2;

CREATE FUNCTION zarvik_internal.varchar2in(cstring, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2out(oracle.varchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2recv(internal, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2send(oracle.varchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'varchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.varchar2 (
    INPUT = zarvik_internal.varchar2in,
    OUTPUT = zarvik_internal.varchar2out,
    RECEIVE = zarvik_internal.varchar2recv,
    SEND = zarvik_internal.varchar2send,
    TYPMOD_IN = zarvik_internal.varchar2typmodin,
    TYPMOD_OUT = zarvik_internal.varchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE oracle.varchar2 IS 'Oracle VARCHAR2: a string whose declared length counts bytes';

-- Planner support shared with nvarchar2: drops coercions that cannot change a value.
CREATE FUNCTION zarvik_internal.varchar2_transform(internal) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.varchar2 AS oracle.varchar2)
    WITH FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS varchar) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (text AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
-- Trailing blanks are kept, as when Oracle turns a CHAR into a VARCHAR2.
CREATE CAST (bpchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison under the value's collation, exactly as text compares.
CREATE FUNCTION zarvik_internal.varchar2_eq(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.varchar2_ne(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.varchar2_lt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_le(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_gt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_ge(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_cmp(oracle.varchar2, oracle.varchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_hash(oracle.varchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.varchar2_cmp(oracle.varchar2, oracle.varchar2),
    FUNCTION 2 zarvik_internal.varchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.varchar2_hash(oracle.varchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays varchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION zarvik_internal.varchar2_concat(oracle.varchar2, oracle.varchar2) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) SUPPORT zarvik_internal.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'zarvik_internal.varchar2_transform'::regproc
        WHERE oid = 'zarvik_internal.varchar2(oracle.varchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION zarvik_internal.varchar2_hash_extended(oracle.varchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING hash
            ADD FUNCTION 2 zarvik_internal.varchar2_hash_extended(oracle.varchar2, int8)';
    END IF;
END $$;
-- nvarchar2: a character type whose declared length counts characters.  Values are stored
-- exactly as text, like varchar2.
CREATE TYPE oracle.nvarchar2;

CREATE FUNCTION zarvik_internal.nvarchar2in(cstring, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2out(oracle.nvarchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2recv(internal, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2send(oracle.nvarchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'nvarchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.nvarchar2 (
    INPUT = zarvik_internal.nvarchar2in,
    OUTPUT = zarvik_internal.nvarchar2out,
    RECEIVE = zarvik_internal.nvarchar2recv,
    SEND = zarvik_internal.nvarchar2send,
    TYPMOD_IN = zarvik_internal.nvarchar2typmodin,
    TYPMOD_OUT = zarvik_internal.nvarchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE oracle.nvarchar2 IS 'Oracle NVARCHAR2: a string whose declared length counts characters';

CREATE FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.nvarchar2 AS oracle.nvarchar2)
    WITH FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) AS IMPLICIT;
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
CREATE FUNCTION zarvik_internal.nvarchar2_eq(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.nvarchar2_ne(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.nvarchar2_lt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_le(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_gt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_ge(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_hash(oracle.nvarchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2),
    FUNCTION 2 zarvik_internal.nvarchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.nvarchar2_hash(oracle.nvarchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays nvarchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION zarvik_internal.nvarchar2_concat(oracle.nvarchar2, oracle.nvarchar2) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) SUPPORT zarvik_internal.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'zarvik_internal.varchar2_transform'::regproc
        WHERE oid = 'zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION zarvik_internal.nvarchar2_hash_extended(oracle.nvarchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING hash
            ADD FUNCTION 2 zarvik_internal.nvarchar2_hash_extended(oracle.nvarchar2, int8)';
    END IF;
END $$;

-- Server-version functions: the server headers the library was built against.
CREATE FUNCTION oracle.get_major_version() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.get_major_version() IS 'major version of the server the library was built for, as text (e.g. PostgreSQL 15)';
CREATE FUNCTION oracle.get_major_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.get_major_version_num() IS 'major version number of the server the library was built for';
CREATE FUNCTION oracle.get_full_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_full_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.get_full_version_num() IS 'full version number of the server the library was built for';
CREATE FUNCTION oracle.get_platform() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_platform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.get_platform() IS 'the platform word of the library''s build (e.g. 64bit)';
CREATE FUNCTION oracle.get_status() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_status' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.get_status() IS 'release status of the server the library was built for';

-- General value functions.
CREATE FUNCTION oracle.lnnvl(condition bool) RETURNS bool
AS 'MODULE_PATHNAME', 'ora_lnnvl' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lnnvl(bool) IS 'true when the condition is false or NULL, false when it is true';
CREATE FUNCTION oracle.concat(str1 text, str2 text) RETURNS text
AS 'MODULE_PATHNAME', 'ora_concat' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat(text, text) IS 'concatenates two strings, skipping a NULL one';

CREATE FUNCTION oracle.set_nls_sort(locale text) RETURNS void
AS 'MODULE_PATHNAME', 'ora_set_nls_sort' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION oracle.set_nls_sort(text) IS 'sets the session''s default sort locale for nlssort';
-- Reads the session's sort locale, which parallel workers do not have.
CREATE FUNCTION oracle.nlssort(str text, locale text DEFAULT NULL) RETURNS bytea
AS 'MODULE_PATHNAME', 'ora_nlssort' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.nlssort(text, text) IS 'sort key of a string under a locale (default: the session''s, see set_nls_sort)';

CREATE FUNCTION oracle.dump(value "any") RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.dump("any") IS 'type code, length and bytes of a value''s internal representation';
CREATE FUNCTION oracle.dump(value "any", format int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dump' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.dump("any", int4) IS 'type code, length and bytes of a value''s internal representation, in format 8, 10, 16 or 17';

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
    types text;
BEGIN
    EXECUTE format('CREATE FUNCTION oracle.nvl(expr1 %1$s, expr2 %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl');
    EXECUTE format('COMMENT ON FUNCTION oracle.nvl(%1$s, %1$s) IS %2$L', same,
        'the first argument, or the second when the first is NULL');
    EXECUTE format('CREATE FUNCTION oracle.nvl2(expr1 "any", expr2 %1$s, expr3 %1$s) RETURNS %1$s
        AS %2$L, %3$L LANGUAGE C IMMUTABLE PARALLEL SAFE', same, 'MODULE_PATHNAME', 'ora_nvl2');
    EXECUTE format('COMMENT ON FUNCTION oracle.nvl2("any", %1$s, %1$s) IS %2$L', same,
        'the second argument when the first is not NULL, else the third');

    -- Parameters: expr, search1, result1, ... searchN, resultN [, default_result].
    FOREACH r IN ARRAY result_types LOOP
        args := 'expr ' || same;
        types := same;
        FOR pairs IN 1..49 LOOP
            args := args || format(', search%1$s %2$s, result%1$s %3$s', pairs, same, r);
            types := types || format(', %s, %s', same, r);
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
            EXECUTE format('COMMENT ON FUNCTION oracle.decode(%1$s) IS %2$L', types,
                'the result of the first search equal to the expression (NULL matches NULL), else NULL');
            EXECUTE format('CREATE FUNCTION oracle.decode(%1$s, default_result %2$s) RETURNS %2$s
                AS %3$L, %4$L LANGUAGE C IMMUTABLE PARALLEL SAFE',
                args, r, 'MODULE_PATHNAME', 'ora_decode');
            EXECUTE format('COMMENT ON FUNCTION oracle.decode(%1$s, %2$s) IS %3$L', types, r,
                'the result of the first search equal to the expression (NULL matches NULL), else the default');
        END LOOP;
    END LOOP;
END $$;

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

-- DBMS_PIPE: typed messages through named pipes shared by all sessions of the server.
CREATE SCHEMA dbms_pipe;
COMMENT ON SCHEMA dbms_pipe IS 'DBMS_PIPE: typed messages between sessions through named pipes in shared memory';
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;

CREATE FUNCTION dbms_pipe.pack_message(value text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(text) IS 'adds a text item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value date) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(date) IS 'adds a date item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value timestamp) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp) IS 'adds a timestamp item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(numeric) IS 'adds a number item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value integer) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(integer) IS 'adds an integer (as a number item) to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value bigint) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bigint) IS 'adds a bigint (as a number item) to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value bytea) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bytea) IS 'adds a bytea item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value record) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(record) IS 'adds a record item to the session''s message buffer';

CREATE FUNCTION dbms_pipe.unpack_message_text() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_text() IS 'takes the next item of the received message as text';
CREATE FUNCTION dbms_pipe.unpack_message_date() RETURNS date
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'takes the next item of the received message as a date';
CREATE FUNCTION dbms_pipe.unpack_message_timestamp() RETURNS timestamp
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'takes the next item of the received message as a timestamp';
CREATE FUNCTION dbms_pipe.unpack_message_number() RETURNS numeric
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_number() IS 'takes the next item of the received message as a number';
CREATE FUNCTION dbms_pipe.unpack_message_bytea() RETURNS bytea
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_bytea() IS 'takes the next item of the received message as bytea';
CREATE FUNCTION dbms_pipe.unpack_message_record() RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_record() IS 'takes the next item of the received message as a record';

CREATE FUNCTION dbms_pipe.next_item_type() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'type code of the next item of the received message (0 when none is left)';
CREATE FUNCTION dbms_pipe.reset_buffer() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.reset_buffer() IS 'empties the session''s message buffer';

-- A NULL timeout waits 365 days; a NULL maxpipesize leaves the pipe's limit alone.
CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout int4 DEFAULT NULL,
    maxpipesize int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_send_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(text, int4, int4) IS 'sends the session''s message buffer into a pipe, waiting up to timeout seconds for room; 0 sent, 1 timed out';
CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(text, int4) IS 'receives the next message of a pipe, waiting up to timeout seconds; 0 received, 1 timed out';

CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4, private bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4, bool) IS 'creates an explicit pipe with a size limit, private to its owner or public';
CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_2' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4) IS 'creates an explicit public pipe with a size limit';
CREATE FUNCTION dbms_pipe.create_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_1' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text) IS 'creates an explicit public pipe';

CREATE FUNCTION dbms_pipe.purge(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_purge' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.purge(text) IS 'discards every message of a pipe';
CREATE FUNCTION dbms_pipe.remove_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.remove_pipe(text) IS 'removes a pipe and its messages';
CREATE FUNCTION dbms_pipe.unique_session_name() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unique_session_name() IS 'a name unique to this session, for a reply pipe';

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items int4, OUT size int4,
    OUT "limit" int4, OUT private bool, OUT owner varchar) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.list_pipes() IS 'every pipe with its message count, size, limit, privacy and owner';

CREATE VIEW dbms_pipe.db_pipes AS SELECT * FROM dbms_pipe.list_pipes();
COMMENT ON VIEW dbms_pipe.db_pipes IS 'every pipe with its message count, size, limit, privacy and owner';
GRANT SELECT ON dbms_pipe.db_pipes TO PUBLIC;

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
-- DBMS_ALERT: events signalled at commit and awaited by other sessions.
CREATE SCHEMA dbms_alert;
COMMENT ON SCHEMA dbms_alert IS 'DBMS_ALERT: events signalled at commit by one session and awaited by others';
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;

CREATE FUNCTION dbms_alert.register(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_register' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.register(text) IS 'registers the session for an alert';
CREATE FUNCTION dbms_alert.remove(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_remove' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.remove(text) IS 'ends the session''s registration for an alert';
CREATE FUNCTION dbms_alert.removeall() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_removeall' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.removeall() IS 'ends every alert registration of the session';
CREATE FUNCTION dbms_alert.waitone(name text, timeout float8 DEFAULT NULL,
    OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(text, float8) IS 'waits up to timeout seconds for a registered alert; status 0 with its message, or 1 on timeout';
CREATE FUNCTION dbms_alert.waitany(timeout float8 DEFAULT NULL,
    OUT name text, OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany(float8) IS 'waits up to timeout seconds for any registered alert; status 0 with its name and message, or 1 on timeout';
CREATE FUNCTION dbms_alert.signal(event text, message text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.signal(text, text) IS 'signals an alert with a message when the transaction commits';
CREATE FUNCTION dbms_alert.set_defaults(sensitivity float8) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.set_defaults(float8) IS 'not supported: raises an error';
-- Fires at commit on each session's temporary table ora_alerts (made by the first signal).
CREATE FUNCTION zarvik_internal.defered_signal() RETURNS trigger
AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;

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
    CONSTRAINT utl_file_dir_dir_absolute CHECK (dir IS NOT NULL AND substr(dir, 1, 1) = '/'));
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

-- Oracle date arithmetic, TO_DATE, session time, and ROUND/TRUNC by format.
CREATE FUNCTION oracle.next_day(value date, weekday text) RETURNS date
AS 'MODULE_PATHNAME', 'next_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.next_day(date, text) IS 'the first date after the given one that falls on a weekday, given by name';
CREATE FUNCTION oracle.next_day(value date, weekday int4) RETURNS date
AS 'MODULE_PATHNAME', 'next_day_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.next_day(date, int4) IS 'the first date after the given one that falls on a weekday, given by number (1 Sunday to 7 Saturday)';
CREATE FUNCTION oracle.last_day(value date) RETURNS date
AS 'MODULE_PATHNAME', 'last_day' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.last_day(date) IS 'the last day of the date''s month';
CREATE FUNCTION oracle.months_between(date1 date, date2 date) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.months_between(date, date) IS 'the number of months between two dates, fractions counted in 31sts of a month';
CREATE FUNCTION oracle.add_months(day date, value int4) RETURNS date
AS 'MODULE_PATHNAME', 'add_months' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(date, int4) IS 'the date some months later; a month end stays a month end';

-- These read zarvik.nls_date_format, zarvik.timezone, TimeZone or the statement start time.
CREATE FUNCTION oracle.to_date(str text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text) IS 'converts text to a timestamp, read with zarvik.nls_date_format when it is set';
CREATE FUNCTION oracle.sysdate() RETURNS timestamp
AS 'MODULE_PATHNAME', 'zarvik_sysdate' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sysdate() IS 'the statement start time in the zone zarvik.timezone';
CREATE FUNCTION oracle.sessiontimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sessiontimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sessiontimezone() IS 'the session''s time zone';
CREATE FUNCTION oracle.dbtimezone() RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_dbtimezone' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.dbtimezone() IS 'the database time zone (zarvik.timezone)';

CREATE FUNCTION oracle.trunc(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(date, text) IS 'truncates a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
CREATE FUNCTION oracle.round(value date, fmt text) RETURNS date
AS 'MODULE_PATHNAME', 'ora_date_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(date, text) IS 'rounds a date to the unit of an Oracle format (Y, Q, MONTH, WW, IW, W, DDD, DAY, CC, ...)';
CREATE FUNCTION oracle.trunc(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamp, text) IS 'truncates a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
CREATE FUNCTION oracle.round(value timestamp, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamp, text) IS 'rounds a timestamp to the unit of an Oracle format (Y, Q, MONTH, DDD, HH, MI, ...)';
-- The session's time zone decides where a timestamptz day starts.
CREATE FUNCTION oracle.trunc(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamptz, text) IS 'truncates a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';
CREATE FUNCTION oracle.round(value timestamptz, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_timestamptz_round' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamptz, text) IS 'rounds a timestamp with time zone to the unit of an Oracle format, in the session''s time zone';

-- Without a format, ROUND and TRUNC work on the day.
CREATE FUNCTION oracle.trunc(value date) RETURNS date
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(date) IS 'truncates a date to the day (format DDD)';
CREATE FUNCTION oracle.round(value date) RETURNS date
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(date) IS 'rounds a date to the day (format DDD)';
CREATE FUNCTION oracle.trunc(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamp) IS 'truncates a timestamp to the day (format DDD)';
CREATE FUNCTION oracle.round(value timestamp) RETURNS timestamp
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamp) IS 'rounds a timestamp to the nearest day (format DDD)';
CREATE FUNCTION oracle.trunc(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(timestamptz) IS 'truncates a timestamp with time zone to the day in the session''s time zone';
CREATE FUNCTION oracle.round(value timestamptz) RETURNS timestamptz
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(timestamptz) IS 'rounds a timestamp with time zone to the nearest day in the session''s time zone';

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

-- PLVdate: the per-session business-day calendar.  Its state lives in the session's own
-- process, which a parallel worker does not share: readers of it run in the leader only.
CREATE SCHEMA plvdate;
COMMENT ON SCHEMA plvdate IS 'PLVdate: the per-session business-day calendar';
GRANT USAGE ON SCHEMA plvdate TO PUBLIC;

CREATE FUNCTION plvdate.add_bizdays(day date, days int4) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_add_bizdays' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.add_bizdays(date, int4) IS 'the date a number of business days later (or earlier, when negative)';
CREATE FUNCTION plvdate.nearest_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_nearest_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.nearest_bizday(date) IS 'the business day nearest to a date';
CREATE FUNCTION plvdate.next_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_next_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.next_bizday(date) IS 'the first business day after a date';
CREATE FUNCTION plvdate.prev_bizday(day date) RETURNS date
AS 'MODULE_PATHNAME', 'plvdate_prev_bizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.prev_bizday(date) IS 'the last business day before a date';
CREATE FUNCTION plvdate.bizdays_between(day1 date, day2 date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_bizdays_between' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.bizdays_between(date, date) IS 'the number of business days between two dates';
CREATE FUNCTION plvdate.isbizday(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isbizday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.isbizday(date) IS 'true when a date is a business day';

CREATE FUNCTION plvdate.set_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.set_nonbizday(text) IS 'makes a weekday, given by name, a day off';
CREATE FUNCTION plvdate.unset_nonbizday(day text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_dow' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unset_nonbizday(text) IS 'makes a weekday, given by name, a business day again';
CREATE FUNCTION plvdate.set_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_set_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.set_nonbizday(date, bool) IS 'makes a date a holiday, every year when repeat is true';
CREATE FUNCTION plvdate.unset_nonbizday(day date, repeat bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_unset_nonbizday_day' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unset_nonbizday(date, bool) IS 'removes a holiday set with set_nonbizday';

CREATE FUNCTION plvdate.use_easter(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_easter' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.use_easter(bool) IS 'counts Easter Sunday and Monday as holidays (or not)';
CREATE FUNCTION plvdate.unuse_easter() RETURNS void
AS $$ SELECT plvdate.use_easter(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unuse_easter() IS 'stops counting Easter Sunday and Monday as holidays';
CREATE FUNCTION plvdate.using_easter() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_easter' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.using_easter() IS 'true when Easter Sunday and Monday count as holidays';
CREATE FUNCTION plvdate.use_great_friday(useit bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_use_great_friday' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.use_great_friday(bool) IS 'counts Good Friday as a holiday (or not)';
CREATE FUNCTION plvdate.unuse_great_friday() RETURNS void
AS $$ SELECT plvdate.use_great_friday(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.unuse_great_friday() IS 'stops counting Good Friday as a holiday';
CREATE FUNCTION plvdate.using_great_friday() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_using_great_friday' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.using_great_friday() IS 'true when Good Friday counts as a holiday';
CREATE FUNCTION plvdate.include_start(include bool DEFAULT true) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_include_start' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.include_start(bool) IS 'counts the start date in bizdays_between (or not)';
CREATE FUNCTION plvdate.noinclude_start() RETURNS void
AS $$ SELECT plvdate.include_start(false) $$ LANGUAGE SQL VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.noinclude_start() IS 'stops counting the start date in bizdays_between';
CREATE FUNCTION plvdate.including_start() RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_including_start' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION plvdate.including_start() IS 'true when bizdays_between counts the start date';

CREATE FUNCTION plvdate.default_holidays(country text) RETURNS void
AS 'MODULE_PATHNAME', 'plvdate_default_holidays' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION plvdate.default_holidays(text) IS 'loads the holidays of a country: Czech, Germany, Poland, Austria, Slovakia, Russia, Gb or Usa';

CREATE FUNCTION plvdate.version() RETURNS cstring
AS 'MODULE_PATHNAME', 'plvdate_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.version() IS 'version of the PLVdate calendar code';
CREATE FUNCTION plvdate.days_inmonth(day date) RETURNS int4
AS 'MODULE_PATHNAME', 'plvdate_days_inmonth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.days_inmonth(date) IS 'the number of days in the date''s month';
CREATE FUNCTION plvdate.isleapyear(day date) RETURNS bool
AS 'MODULE_PATHNAME', 'plvdate_isleapyear' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvdate.isleapyear(date) IS 'true when the date''s year is a leap year';
-- plvstr
-- Oracle-style substr and instr, PLVstr and PLVchr: strings counted in characters of the
-- database encoding.
CREATE SCHEMA plvstr;
COMMENT ON SCHEMA plvstr IS 'PLVstr: string utilities counted in characters';
GRANT USAGE ON SCHEMA plvstr TO PUBLIC;
CREATE SCHEMA plvchr;
COMMENT ON SCHEMA plvchr IS 'PLVchr: single-character functions';
GRANT USAGE ON SCHEMA plvchr TO PUBLIC;

CREATE FUNCTION oracle.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, int4) IS 'Oracle SUBSTR: the rest of a string from a character position (negative: from the end)';
CREATE FUNCTION oracle.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, int4, int4) IS 'Oracle SUBSTR: len characters of a string from a position (negative: from the end)';
CREATE FUNCTION oracle.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text) IS 'Oracle INSTR: character position of the first occurrence of a pattern, 0 if none';
CREATE FUNCTION oracle.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, int4) IS 'Oracle INSTR: character position of a pattern searched from start (negative: backwards from the end)';
CREATE FUNCTION oracle.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, int4, int4) IS 'Oracle INSTR: character position of the nth occurrence of a pattern searched from start';

CREATE FUNCTION plvstr.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, int4) IS 'the rest of a string from a character position (negative: from the end)';
CREATE FUNCTION plvstr.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, int4, int4) IS 'len characters of a string from a position (negative: from the end)';
CREATE FUNCTION plvstr.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text) IS 'character position of the first occurrence of a pattern, 0 if none';
CREATE FUNCTION plvstr.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, int4) IS 'character position of a pattern searched from start (negative: backwards from the end)';
CREATE FUNCTION plvstr.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, int4, int4) IS 'character position of the nth occurrence of a pattern searched from start';

CREATE FUNCTION plvstr.normalize(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_normalize' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.normalize(text) IS 'replaces runs of white space by one space and trims the ends';
CREATE FUNCTION plvstr.is_prefix(str text, prefix text, cs bool DEFAULT true) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(text, text, bool) IS 'true when a string starts with a prefix, case-sensitively unless cs is false';
CREATE FUNCTION plvstr.is_prefix(str int4, prefix int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(int4, int4) IS 'true when the decimal digits of a number start with those of another';
CREATE FUNCTION plvstr.is_prefix(str int8, prefix int8) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int64' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(int8, int8) IS 'true when the decimal digits of a number start with those of another';
CREATE FUNCTION plvstr.rvrs(str text, start int4 DEFAULT NULL, "end" int4 DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rvrs' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rvrs(text, int4, int4) IS 'reverses a string, or the part of it from start to end';
CREATE FUNCTION plvstr.lpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lpart(text, text, int4, int4, bool) IS 'the part of a string before the nth occurrence of a delimiter';
CREATE FUNCTION plvstr.rpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rpart(text, text, int4, int4, bool) IS 'the part of a string after the nth occurrence of a delimiter';
CREATE FUNCTION plvstr.lstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lstrip(text, text, int4) IS 'removes up to num leading repetitions of a substring';
CREATE FUNCTION plvstr.rstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rstrip(text, text, int4) IS 'removes up to num trailing repetitions of a substring';
CREATE FUNCTION plvstr.left(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_left' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.left(text, int4) IS 'the first n characters of a string (negative: all but the last)';
CREATE FUNCTION plvstr.right(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_right' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.right(text, int4) IS 'the last n characters of a string (negative: all but the first)';
CREATE FUNCTION plvstr.swap(str text, replace text, start int4 DEFAULT 1,
    oldlen int4 DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_swap' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.swap(text, text, int4, int4) IS 'replaces oldlen characters from start with another string';
CREATE FUNCTION plvstr.betwn(str text, start int4, "end" int4, inclusive bool DEFAULT true)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, int4, int4, bool) IS 'the characters between two positions, inclusive or not';
CREATE FUNCTION plvstr.betwn(str text, start text, "end" text DEFAULT NULL,
    startnth int4 DEFAULT 1, endnth int4 DEFAULT 1, inclusive bool DEFAULT true,
    gotoend bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_c' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, text, text, int4, int4, bool, bool) IS 'the text between the nth occurrences of two delimiters';

CREATE FUNCTION plvchr.nth(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_nth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.nth(text, int4) IS 'the nth character of a string';
CREATE FUNCTION plvchr.first(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_first' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.first(text) IS 'the first character of a string';
CREATE FUNCTION plvchr.last(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_last' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.last(text) IS 'the last character of a string';
CREATE FUNCTION plvchr.char_name(c text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_char_name' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.char_name(text) IS 'the name of a control character (NL, CR, SP, ...), otherwise the first character itself';
CREATE FUNCTION plvchr.is_kind(c int4, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(int4, int4) IS 'true when a character code is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';
CREATE FUNCTION plvchr.is_kind(c text, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_a' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(text, int4) IS 'true when a string''s first character is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';

-- Kind codes: 1 blank, 2 digit, 3 quote, 4 other, 5 letter.
CREATE FUNCTION plvchr.is_blank(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
COMMENT ON FUNCTION plvchr.is_blank(int4) IS 'true when a character code is a blank';
CREATE FUNCTION plvchr.is_blank(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
COMMENT ON FUNCTION plvchr.is_blank(text) IS 'true when a string''s first character is a blank';
CREATE FUNCTION plvchr.is_digit(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
COMMENT ON FUNCTION plvchr.is_digit(int4) IS 'true when a character code is a digit';
CREATE FUNCTION plvchr.is_digit(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
COMMENT ON FUNCTION plvchr.is_digit(text) IS 'true when a string''s first character is a digit';
CREATE FUNCTION plvchr.is_quote(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
COMMENT ON FUNCTION plvchr.is_quote(int4) IS 'true when a character code is a single quote';
CREATE FUNCTION plvchr.is_quote(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
COMMENT ON FUNCTION plvchr.is_quote(text) IS 'true when a string''s first character is a single quote';
CREATE FUNCTION plvchr.is_other(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
COMMENT ON FUNCTION plvchr.is_other(int4) IS 'true when a character code is a space or ASCII punctuation';
CREATE FUNCTION plvchr.is_other(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
COMMENT ON FUNCTION plvchr.is_other(text) IS 'true when a string''s first character is a space or ASCII punctuation';
CREATE FUNCTION plvchr.is_letter(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
COMMENT ON FUNCTION plvchr.is_letter(int4) IS 'true when a character code is a letter';
CREATE FUNCTION plvchr.is_letter(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
COMMENT ON FUNCTION plvchr.is_letter(text) IS 'true when a string''s first character is a letter';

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
-- plvsubst
-- PLVsubst: template substitution with a per-session keyword (default '%s').
CREATE SCHEMA plvsubst;
COMMENT ON SCHEMA plvsubst IS 'PLVsubst: template substitution';
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;

CREATE FUNCTION plvsubst.string(template_in text, values_in anyarray, subst_in text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_array' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, anyarray, text) IS 'replaces each keyword of a template by the next element of an array';
CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',',
    subst_in text DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, text, text, text) IS 'replaces each keyword of a template by the next value of a delimited list';
CREATE FUNCTION plvsubst.setsubst(str text) RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst(text) IS 'sets the session''s substitution keyword';
CREATE FUNCTION plvsubst.setsubst() RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst() IS 'restores the default substitution keyword %s';
CREATE FUNCTION plvsubst.subst() RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_subst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.subst() IS 'the session''s substitution keyword';
-- Padding, length and conversion.
CREATE FUNCTION oracle.length(str bpchar) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_bpcharlen' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.length(bpchar) IS 'length of a char value in characters, trailing blanks included';

-- Padding counts display columns: wide East Asian characters take two.
CREATE FUNCTION oracle.lpad(str text, width int4, fill text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_lpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, int4, text) IS 'pads a string on the left with a fill to a display width';
CREATE FUNCTION oracle.rpad(str text, width int4, fill text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_rpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, int4, text) IS 'pads a string on the right with a fill to a display width';
CREATE FUNCTION oracle.lpad(str text, width int4) RETURNS text
AS $$ SELECT oracle.lpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, int4) IS 'pads a string on the left with spaces to a display width';
CREATE FUNCTION oracle.rpad(str text, width int4) RETURNS text
AS $$ SELECT oracle.rpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, int4) IS 'pads a string on the right with spaces to a display width';

-- Numbers in the locale's decimal point.  The timestamp form reads zarvik.nls_date_format.
CREATE FUNCTION oracle.to_char(value int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int4) IS 'an integer as text';
CREATE FUNCTION oracle.to_char(value int8) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int8) IS 'a bigint as text';
CREATE FUNCTION oracle.to_char(value float4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float4) IS 'a real as text with the locale''s decimal point';
CREATE FUNCTION oracle.to_char(value float8) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float8) IS 'a double precision as text with the locale''s decimal point';
CREATE FUNCTION oracle.to_char(value numeric) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(numeric) IS 'a number as text with the locale''s decimal point, without trailing fractional zeros';
CREATE FUNCTION oracle.to_char(value timestamp) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamp) IS 'a timestamp as text, in zarvik.nls_date_format when it is set';
CREATE FUNCTION oracle.to_number(str text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_number(text) IS 'converts text to a number';

-- ASCII to and from its full-width forms (UTF8, EUC_JP, EUC_JIS_2004; others unchanged).
CREATE FUNCTION oracle.to_multi_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_multi_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_multi_byte(text) IS 'converts ASCII characters to their full-width forms';
CREATE FUNCTION oracle.to_single_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_single_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_single_byte(text) IS 'converts full-width characters to their ASCII forms';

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
-- listagg, wm_concat and median.
CREATE FUNCTION zarvik_internal.listagg1_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg1_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.listagg2_transfn(internal, text, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg2_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.wm_concat_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_wm_concat_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.listagg_finalfn(internal) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_listagg_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE AGGREGATE oracle.listagg(value text) (
    SFUNC = zarvik_internal.listagg1_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.listagg(text) IS 'concatenates the values of a group';
CREATE AGGREGATE oracle.listagg(value text, delimiter text) (
    SFUNC = zarvik_internal.listagg2_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.listagg(text, text) IS 'concatenates the values of a group, separated by a delimiter';
CREATE AGGREGATE oracle.wm_concat(value text) (
    SFUNC = zarvik_internal.wm_concat_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.wm_concat(text) IS 'concatenates the values of a group, separated by commas';

CREATE FUNCTION zarvik_internal.median4_transfn(internal, float4) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median4_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median4_finalfn(internal) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_median4_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median8_transfn(internal, float8) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median8_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median8_finalfn(internal) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_median8_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- The final function sorts the collected values in place; the state stays valid for values
-- a window frame adds later.
CREATE AGGREGATE oracle.median(value float4) (
    SFUNC = zarvik_internal.median4_transfn, STYPE = internal, FINALFUNC = zarvik_internal.median4_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.median(float4) IS 'median of the values of a group';
CREATE AGGREGATE oracle.median(value float8) (
    SFUNC = zarvik_internal.median8_transfn, STYPE = internal, FINALFUNC = zarvik_internal.median8_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.median(float8) IS 'median of the values of a group';

-- DBMS_ASSERT: checks and quoting for strings spliced into dynamic SQL.
CREATE SCHEMA dbms_assert;
COMMENT ON SCHEMA dbms_assert IS 'DBMS_ASSERT: quoting and checks of strings spliced into dynamic SQL';
GRANT USAGE ON SCHEMA dbms_assert TO PUBLIC;

CREATE FUNCTION dbms_assert.enquote_literal(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_enquote_literal' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_literal(text) IS 'quotes a string as a SQL literal';
CREATE FUNCTION dbms_assert.enquote_name(str text, loweralize bool DEFAULT true) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_enquote_name' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_name(text, bool) IS 'quotes a string as a SQL identifier, lower-cased unless loweralize is false';
CREATE FUNCTION dbms_assert.noop(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_noop' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.noop(text) IS 'returns its argument unchecked';
-- The asserting functions are not strict: a NULL argument fails the assertion.
CREATE FUNCTION dbms_assert.simple_sql_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_simple_sql_name' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.simple_sql_name(text) IS 'returns its argument when it is a simple SQL name, raises an error otherwise';
CREATE FUNCTION dbms_assert.qualified_sql_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_qualified_sql_name' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.qualified_sql_name(text) IS 'returns its argument when it is a qualified SQL name, raises an error otherwise';
-- These two read the catalogs and the caller's privileges.
CREATE FUNCTION dbms_assert.schema_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_schema_name' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.schema_name(text) IS 'returns its argument when it names a schema the caller may use, raises an error otherwise';
CREATE FUNCTION dbms_assert.object_name(str text) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_assert_object_name' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.object_name(text) IS 'returns its argument when it names an existing relation, raises an error otherwise';

-- PLUnit: unit-test assertions.  Not strict: the functions test their NULL arguments
-- themselves.  VOLATILE because an assertion is called for its effect (raising an error):
-- the planner must not evaluate it early, e.g. in a CASE branch that is never taken.
-- Parameters are named so that a message can be passed as message => '...' (see README).
CREATE SCHEMA plunit;
COMMENT ON SCHEMA plunit IS 'PLUnit: unit-test assertions raising check_violation';
GRANT USAGE ON SCHEMA plunit TO PUBLIC;

CREATE FUNCTION plunit.assert_true(condition bool) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_true' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_true(bool) IS 'fails unless the condition is true';
CREATE FUNCTION plunit.assert_true(condition bool, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_true_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_true(bool, text) IS 'fails with a message unless the condition is true';
CREATE FUNCTION plunit.assert_false(condition bool) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_false' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_false(bool) IS 'fails unless the condition is false';
CREATE FUNCTION plunit.assert_false(condition bool, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_false_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_false(bool, text) IS 'fails with a message unless the condition is false';
CREATE FUNCTION plunit.assert_null(actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_null' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_null(anyelement) IS 'fails unless the value is NULL';
CREATE FUNCTION plunit.assert_null(actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_null_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_null(anyelement, text) IS 'fails with a message unless the value is NULL';
CREATE FUNCTION plunit.assert_not_null(actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_null' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_null(anyelement) IS 'fails when the value is NULL';
CREATE FUNCTION plunit.assert_not_null(actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_null_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_null(anyelement, text) IS 'fails with a message when the value is NULL';
CREATE FUNCTION plunit.assert_equals(expected anyelement, actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_equals(anyelement, anyelement) IS 'fails unless the two values are equal';
CREATE FUNCTION plunit.assert_equals(expected anyelement, actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_equals(anyelement, anyelement, text) IS 'fails with a message unless the two values are equal';
CREATE FUNCTION plunit.assert_equals(expected float8, actual float8, range float8) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_range' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_equals(float8, float8, float8) IS 'fails unless the two numbers differ by at most range';
CREATE FUNCTION plunit.assert_equals(expected float8, actual float8, range float8, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_equals_range_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_equals(float8, float8, float8, text) IS 'fails with a message unless the two numbers differ by at most range';
CREATE FUNCTION plunit.assert_not_equals(expected anyelement, actual anyelement) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_equals(anyelement, anyelement) IS 'fails when the two values are equal';
CREATE FUNCTION plunit.assert_not_equals(expected anyelement, actual anyelement, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_equals(anyelement, anyelement, text) IS 'fails with a message when the two values are equal';
CREATE FUNCTION plunit.assert_not_equals(expected float8, actual float8, range float8) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_range' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_equals(float8, float8, float8) IS 'fails when the two numbers differ by at most range';
CREATE FUNCTION plunit.assert_not_equals(expected float8, actual float8, range float8, message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_assert_not_equals_range_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.assert_not_equals(float8, float8, float8, text) IS 'fails with a message when the two numbers differ by at most range';
CREATE FUNCTION plunit.fail() RETURNS void
AS 'MODULE_PATHNAME', 'plunit_fail' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.fail() IS 'fails unconditionally';
CREATE FUNCTION plunit.fail(message text) RETURNS void
AS 'MODULE_PATHNAME', 'plunit_fail_message' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION plunit.fail(text) IS 'fails unconditionally with a message';

-- DBMS_RANDOM: one generator per session, so every function is volatile and parallel unsafe
-- (a parallel worker would draw from a generator of its own).
CREATE SCHEMA dbms_random;
COMMENT ON SCHEMA dbms_random IS 'DBMS_RANDOM: per-session seeded pseudo-random values';
GRANT USAGE ON SCHEMA dbms_random TO PUBLIC;

CREATE FUNCTION dbms_random.initialize(val int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_initialize' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.initialize(int4) IS 'seeds the session''s generator with an integer';
CREATE FUNCTION dbms_random.seed(val int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_seed_int' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(int4) IS 'seeds the session''s generator with an integer';
CREATE FUNCTION dbms_random.seed(val text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_seed_varchar' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(text) IS 'seeds the session''s generator with a string';
CREATE FUNCTION dbms_random.terminate() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_random_terminate' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.terminate() IS 'does nothing (kept for Oracle code that calls it)';
CREATE FUNCTION dbms_random.random() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_random_random' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.random() IS 'a random integer';
CREATE FUNCTION dbms_random.value() RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_value' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value() IS 'a random number at least 0 and below 1';
CREATE FUNCTION dbms_random.value(low float8, high float8) RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_value_range' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value(float8, float8) IS 'a random number at least low and below high';
CREATE FUNCTION dbms_random.normal() RETURNS float8
AS 'MODULE_PATHNAME', 'dbms_random_normal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.normal() IS 'a random number from the standard normal distribution';
-- Not strict: a NULL option or length is an error, not a NULL result.
CREATE FUNCTION dbms_random.string(opt text, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_random_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.string(text, int4) IS 'a random string of len characters from a set: a letters, l lower, u upper, x digits and upper, p printable';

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

-- PLVlex: the token listing of a SQL text.
CREATE SCHEMA plvlex;
COMMENT ON SCHEMA plvlex IS 'PLVlex: the token listing of a SQL text';
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;

CREATE FUNCTION plvlex.tokens(str text, skip_spaces bool, qualified_names bool,
    OUT start_pos int4, OUT token text, OUT keycode int4, OUT class text,
    OUT separator text, OUT mod text)
RETURNS SETOF record
AS 'MODULE_PATHNAME', 'plvlex_tokens' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvlex.tokens(text, bool, bool) IS 'every token of a SQL text with its position, text, key code, class, separator and form';
