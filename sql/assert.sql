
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
