-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- NANVL: not strict, so that a value that is not NaN survives a NULL substitute.
ALTER FUNCTION oracle.nanvl(float8, float8) CALLED ON NULL INPUT;
ALTER FUNCTION oracle.nanvl(float4, float4) CALLED ON NULL INPUT;
