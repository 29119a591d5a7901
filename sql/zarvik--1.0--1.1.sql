-- zarvik upgrade from 1.0 to 1.1: every change to the SQL surface since 1.0.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.1'" to load this file. \quit

-- Support functions behind operators, casts, types, aggregates and triggers.
CREATE SCHEMA zarvik_internal;
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;
