-- zarvik upgrade from 1.0 to 1.1: every change to the SQL surface since 1.0.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.1'" to load this file. \quit

-- Support functions behind operators, casts, types, aggregates and triggers.
CREATE SCHEMA zarvik_internal;
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;

-- DBMS_PIPE: the view of how full the shared region is.
CREATE FUNCTION dbms_pipe.region_usage(OUT total_bytes int8, OUT used_bytes int8,
    OUT largest_free_block int8, OUT pipes int4, OUT pipe_slots int4, OUT alert_events int4,
    OUT alert_event_slots int4, OUT sessions int4, OUT session_slots int4,
    OUT undelivered_alerts int4) RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_region_usage' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.region_usage() IS
    'How full the shared region of pipes and alerts is: bytes, pipe, event and session slots, undelivered alerts';
CREATE VIEW dbms_pipe.region_usage AS SELECT * FROM dbms_pipe.region_usage();
COMMENT ON VIEW dbms_pipe.region_usage IS
    'One row: how full the shared region of pipes and alerts is';
GRANT SELECT ON dbms_pipe.region_usage TO PUBLIC;
