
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
