-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- Format models and NLS settings: TO_CHAR, TO_DATE, TO_TIMESTAMP, TO_TIMESTAMP_TZ and
-- TO_NUMBER with Oracle format models.  oradate's output function keeps its signature but now
-- always writes the canonical text; its input also reads zarvik.nls_date_format (RR and every
-- other element included), and the new casts to text, varchar and varchar2 write it.
CREATE OR REPLACE FUNCTION oracle.to_char(value oracle.oradate, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text) IS 'date as text in an Oracle datetime format model';
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text, text) IS 'date as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate) IS 'date as text in zarvik.nls_date_format, or in the canonical form when it is unset';
CREATE FUNCTION oracle.to_date(str text, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_date(str text, fmt text, nlsparam text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text, text) IS 'text read as a date with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_date(text, text, text) IS 'text read as a date with an Oracle datetime format model, with NLS parameters';

-- Oracle's implicit conversion of a date to character: the casts to text, varchar and
-- varchar2 (explicit and on assignment) write zarvik.nls_date_format when it is set.  The
-- type's own text (COPY, dumps, replication) stays canonical.
CREATE FUNCTION zarvik_internal.oradate_text(oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) RETURNS varchar
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE CAST (oracle.oradate AS text)
    WITH FUNCTION zarvik_internal.oradate_text(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS varchar)
    WITH FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS oracle.varchar2)
    WITH FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) AS ASSIGNMENT;

-- TO_TIMESTAMP and TO_TIMESTAMP_TZ with an Oracle datetime format model (fractions FF1 to FF9;
-- the zone TZH, TZM, TZR, TZD, else the session's).
CREATE FUNCTION oracle.to_timestamp(str text, fmt text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp(str text, fmt text, nlsparam text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_to_timestamp_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp_tz(str text, fmt text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_to_timestamp_tz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_timestamp_tz(str text, fmt text, nlsparam text) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'ora_to_timestamp_tz_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_timestamp(text, text) IS 'text read as a timestamp with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_timestamp(text, text, text) IS 'text read as a timestamp with an Oracle datetime format model, with NLS parameters';
COMMENT ON FUNCTION oracle.to_timestamp_tz(text, text) IS 'text read as a timestamp with time zone with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_timestamp_tz(text, text, text) IS 'text read as a timestamp with time zone with an Oracle datetime format model, with NLS parameters';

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
COMMENT ON FUNCTION oracle.to_char(timestamp) IS 'a timestamp as text, in zarvik.nls_timestamp_format or else zarvik.nls_date_format when set';
