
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
-- Not strict: a value that is not NaN is returned even when the substitute is NULL.
CREATE FUNCTION oracle.nanvl(value float8, substitute float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float8' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.nanvl(value float4, substitute float4) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float4' LANGUAGE C IMMUTABLE PARALLEL SAFE;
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
