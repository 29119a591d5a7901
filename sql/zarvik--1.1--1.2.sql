-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- NANVL: not strict, so that a value that is not NaN survives a NULL substitute.
ALTER FUNCTION oracle.nanvl(float8, float8) CALLED ON NULL INPUT;
ALTER FUNCTION oracle.nanvl(float4, float4) CALLED ON NULL INPUT;

-- search_path: the SQL functions on text dates read their argument as pg_catalog.date, never
-- as a type of that name in a schema of the caller's path (they are inlined into the caller's
-- query, so the body must qualify everything itself).
CREATE OR REPLACE FUNCTION oracle.add_months(day pg_catalog.text, value pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.add_months($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.last_day(value pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.last_day($1::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.text) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.next_day(value pg_catalog.text, weekday pg_catalog.int4) RETURNS pg_catalog.date
AS $$ SELECT oracle.next_day($1::pg_catalog.date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION oracle.months_between(date1 pg_catalog.text, date2 pg_catalog.text) RETURNS pg_catalog.numeric
AS $$ SELECT oracle.months_between($1::pg_catalog.date, $2::pg_catalog.date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
