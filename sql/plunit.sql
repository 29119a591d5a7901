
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
