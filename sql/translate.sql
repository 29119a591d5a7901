
-- The Oracle SQL translator: Oracle SQL and PL/SQL in, PostgreSQL out.
CREATE FUNCTION oracle.translate_sql(sql text) RETURNS text
AS 'MODULE_PATHNAME', 'ora_translate_sql' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.translate_sql(text) IS 'the PostgreSQL form of an Oracle SQL text: literals, quoted identifiers, comments and PostgreSQL SQL kept as written';

CREATE FUNCTION oracle.translate_sql_report(sql text, OUT pos int4, OUT construct text, OUT action text)
RETURNS SETOF record
AS 'MODULE_PATHNAME', 'ora_translate_sql_report' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.translate_sql_report(text) IS 'one row per Oracle construct that oracle.translate_sql finds: its character position, and what was done or why it was left';
