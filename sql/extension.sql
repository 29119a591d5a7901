-- zarvik install script.  Assembled by the Makefile from one fragment per module.

\echo Use "CREATE EXTENSION zarvik" to load this file. \quit

-- Standalone Oracle functions, the varchar2 and nvarchar2 types and the aggregates.
CREATE SCHEMA oracle;
COMMENT ON SCHEMA oracle IS 'Oracle standalone functions, the varchar2 and nvarchar2 types and the aggregates';
GRANT USAGE ON SCHEMA oracle TO PUBLIC;

-- Support functions behind operators, casts, types, aggregates and triggers: not for direct
-- calls, and on nobody's search path.
CREATE SCHEMA zarvik_internal;
COMMENT ON SCHEMA zarvik_internal IS 'support functions of zarvik''s types, operators, casts, aggregates and triggers; not for direct calls';
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;
