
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
