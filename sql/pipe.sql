
-- DBMS_PIPE: typed messages through named pipes shared by all sessions of the server.
CREATE SCHEMA dbms_pipe;
COMMENT ON SCHEMA dbms_pipe IS 'DBMS_PIPE: typed messages between sessions through named pipes in shared memory';
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;

CREATE FUNCTION dbms_pipe.pack_message(value text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(text) IS 'adds a text item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value date) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(date) IS 'adds a date item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value timestamp) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp) IS 'adds a timestamp item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(numeric) IS 'adds a number item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value integer) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(integer) IS 'adds an integer (as a number item) to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value bigint) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bigint) IS 'adds a bigint (as a number item) to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value bytea) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bytea) IS 'adds a bytea item to the session''s message buffer';
CREATE FUNCTION dbms_pipe.pack_message(value record) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(record) IS 'adds a record item to the session''s message buffer';

CREATE FUNCTION dbms_pipe.unpack_message_text() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_text() IS 'takes the next item of the received message as text';
CREATE FUNCTION dbms_pipe.unpack_message_date() RETURNS date
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'takes the next item of the received message as a date';
CREATE FUNCTION dbms_pipe.unpack_message_timestamp() RETURNS timestamp
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'takes the next item of the received message as a timestamp';
CREATE FUNCTION dbms_pipe.unpack_message_number() RETURNS numeric
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_number() IS 'takes the next item of the received message as a number';
CREATE FUNCTION dbms_pipe.unpack_message_bytea() RETURNS bytea
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_bytea() IS 'takes the next item of the received message as bytea';
CREATE FUNCTION dbms_pipe.unpack_message_record() RETURNS record
AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_record() IS 'takes the next item of the received message as a record';

CREATE FUNCTION dbms_pipe.next_item_type() RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'type code of the next item of the received message (0 when none is left)';
CREATE FUNCTION dbms_pipe.reset_buffer() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.reset_buffer() IS 'empties the session''s message buffer';

-- A NULL timeout waits 365 days; a NULL maxpipesize leaves the pipe's limit alone.
CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout int4 DEFAULT NULL,
    maxpipesize int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_send_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(text, int4, int4) IS 'sends the session''s message buffer into a pipe, waiting up to timeout seconds for room; 0 sent, 1 timed out';
CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout int4 DEFAULT NULL) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(text, int4) IS 'receives the next message of a pipe, waiting up to timeout seconds; 0 received, 1 timed out';

CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4, private bool) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4, bool) IS 'creates an explicit pipe with a size limit, private to its owner or public';
CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize int4) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_2' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, int4) IS 'creates an explicit public pipe with a size limit';
CREATE FUNCTION dbms_pipe.create_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe_1' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text) IS 'creates an explicit public pipe';

CREATE FUNCTION dbms_pipe.purge(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_purge' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.purge(text) IS 'discards every message of a pipe';
CREATE FUNCTION dbms_pipe.remove_pipe(pipename text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.remove_pipe(text) IS 'removes a pipe and its messages';
CREATE FUNCTION dbms_pipe.unique_session_name() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unique_session_name() IS 'a name unique to this session, for a reply pipe';

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items int4, OUT size int4,
    OUT "limit" int4, OUT private bool, OUT owner varchar) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.list_pipes() IS 'every pipe with its message count, size, limit, privacy and owner';

CREATE VIEW dbms_pipe.db_pipes AS SELECT * FROM dbms_pipe.list_pipes();
COMMENT ON VIEW dbms_pipe.db_pipes IS 'every pipe with its message count, size, limit, privacy and owner';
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
