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
COMMENT ON FUNCTION oracle.to_char(timestamp) IS 'a timestamp as text, in zarvik.nls_timestamp_format or else zarvik.nls_date_format when set';
CREATE FUNCTION oracle.to_number(str text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_number(text) IS 'converts text to a number';

-- TO_CHAR and TO_NUMBER with an Oracle format model (the README's "Format models"): the model
-- is parsed once per call site; nlsparam overrides the zarvik.nls_* settings for the call.
-- With oracle before pg_catalog on the search path, the two-argument calls resolve to these
-- rather than to the server's functions of the same arguments.
CREATE FUNCTION oracle.to_char(value timestamptz) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamptz) IS 'a timestamp with time zone as text, in zarvik.nls_timestamp_tz_format when it is set';
CREATE FUNCTION oracle.to_char(value date) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(date) IS 'a date as text, as to_char of its midnight';
CREATE FUNCTION oracle.to_char(value timestamp, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value timestamp, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamp, text) IS 'a timestamp as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(timestamp, text, text) IS 'a timestamp as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value timestamptz, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value timestamptz, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_timestamptz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(timestamptz, text) IS 'a timestamp with time zone, in the sessions zone as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(timestamptz, text, text) IS 'a timestamp with time zone, in the sessions zone as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value date, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value date, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(date, text) IS 'a date as text in an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_char(date, text, text) IS 'a date as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value numeric, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value numeric, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_numeric_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(numeric, text) IS 'a number as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(numeric, text, text) IS 'a number as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value float8, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value float8, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float8, text) IS 'a double precision as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(float8, text, text) IS 'a double precision as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value float4, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value float4, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_float4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(float4, text) IS 'a real as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(float4, text, text) IS 'a real as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value int4, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value int4, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int4_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int4, text) IS 'an integer as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(int4, text, text) IS 'an integer as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value int8, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_char(value int8, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_to_char_int8_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(int8, text) IS 'a bigint as text in an Oracle number format model';
COMMENT ON FUNCTION oracle.to_char(int8, text, text) IS 'a bigint as text in an Oracle number format model, with NLS parameters';
CREATE FUNCTION oracle.to_number(str text, fmt text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_number(str text, fmt text, nlsparam text) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_to_number_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_number(text, text) IS 'text read as a number with an Oracle number format model';
COMMENT ON FUNCTION oracle.to_number(text, text, text) IS 'text read as a number with an Oracle number format model, with NLS parameters';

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
