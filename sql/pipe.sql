
-- DBMS_PIPE: typed messages through named pipes shared by all sessions of the server.
CREATE SCHEMA dbms_pipe;
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;

CREATE FUNCTION dbms_pipe.pack_message(text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(date) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(timestamp) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(integer) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(bigint) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(bytea) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.pack_message(record) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.unpack_message_text() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_date() RETURNS date
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_timestamp() RETURNS timestamp
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_number() RETURNS numeric
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_bytea() RETURNS bytea
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unpack_message_record() RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.next_item_type() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.reset_buffer() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer' LANGUAGE C VOLATILE PARALLEL UNSAFE;

-- A NULL timeout waits 365 days; a NULL maxpipesize leaves the pipe's limit alone.
CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout int4 DEFAULT NULL,
    maxpipesize int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_send_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4, private bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_2' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.create_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_1' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.purge(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_purge' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.remove_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_pipe.unique_session_name() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items int4, OUT size int4,
    OUT "limit" int4, OUT private bool, OUT owner varchar) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes' LANGUAGE C VOLATILE PARALLEL UNSAFE;

CREATE VIEW dbms_pipe.db_pipes AS SELECT * FROM dbms_pipe.list_pipes();
GRANT SELECT ON dbms_pipe.db_pipes TO PUBLIC;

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
