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

-- Oracle NUMBER widths count by their integer part, as for substr (see plvstr): numeric forms,
-- and float8 forms for smallint arguments and untyped literals.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'float8'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION oracle.lpad(str text, len %1$s, fill text) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, len %1$s, fill text) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.lpad(str text, len %1$s) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, len %1$s) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION oracle.lpad(text, %1$s, text) IS 'lpad with the integer part of len';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s, text) IS 'rpad with the integer part of len';
            COMMENT ON FUNCTION oracle.lpad(text, %1$s) IS 'lpad with spaces to the integer part of len';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s) IS 'rpad with spaces to the integer part of len';
        $f$, t);
    END LOOP;
END $$;
