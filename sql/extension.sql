-- zarvik install script.  Assembled by the Makefile from one fragment per module.

\echo Use "CREATE EXTENSION zarvik" to load this file. \quit

-- Standalone Oracle functions, the varchar2 and nvarchar2 types and the aggregates.
CREATE SCHEMA oracle;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
