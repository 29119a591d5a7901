-- DBMS_PIPE within one session: items, limits, pipe lifecycle, listing and errors.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
-- Pipes are shared by the whole server: every wait is bounded, the listings show only this
-- suite's pipes, and pipes an interrupted run left behind go first.
SET statement_timeout = '60s';
SELECT count(dbms_pipe.remove_pipe(name)) AS leftover FROM dbms_pipe.db_pipes
WHERE name LIKE 'zk\_%' AND (NOT private OR owner = current_user) \gset
\set ECHO all

CREATE TYPE pipe_pair AS (id int, label text);

-- Every item type through one message, taken out in packing order with its type code.
SELECT dbms_pipe.pack_message('text item'), dbms_pipe.pack_message(''::text),
       dbms_pipe.pack_message(42), dbms_pipe.pack_message(9007199254740993::bigint),
       dbms_pipe.pack_message(-12.50::numeric), dbms_pipe.pack_message(date '2024-02-29'),
       dbms_pipe.pack_message(timestamp '1999-12-31 23:59:59.123456'),
       dbms_pipe.pack_message('\x00ff10'::bytea), dbms_pipe.pack_message(ROW(7, 'seven')::pipe_pair);
SELECT dbms_pipe.send_message('zk_items');
SELECT dbms_pipe.receive_message('zk_items', 0);
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_text() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_text() IS NOT NULL AS empty_not_null;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_number() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_number() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_number() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_date() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_timestamp() AS v;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_bytea() AS v;
-- A wrong unpack leaves the item where it is.
SELECT * FROM zk_error('SELECT dbms_pipe.unpack_message_text()');
SELECT dbms_pipe.next_item_type() AS t, (dbms_pipe.unpack_message_record()::text) AS v;
-- Nothing left: type 0 and NULL from every unpack.
SELECT dbms_pipe.next_item_type() AS t,
       dbms_pipe.unpack_message_text() IS NULL AS text_null,
       dbms_pipe.unpack_message_number() IS NULL AS number_null,
       dbms_pipe.unpack_message_record() IS NULL AS record_null;

-- A record unpacked as a row of its own type.
SELECT dbms_pipe.pack_message(ROW(8, 'eight')::pipe_pair), dbms_pipe.send_message('zk_items');
SELECT dbms_pipe.receive_message('zk_items', 0);
SELECT * FROM dbms_pipe.unpack_message_record() AS r(id int, label text);
-- A record whose type is gone by the time it is unpacked: a clear error, the item stays.
CREATE TYPE pipe_gone AS (id int);
SELECT dbms_pipe.pack_message(ROW(9)::pipe_gone), dbms_pipe.send_message('zk_items');
DROP TYPE pipe_gone;
SELECT dbms_pipe.receive_message('zk_items', 0);
SELECT state, message ~ '^type with OID [0-9]+ does not exist$' AS message, detail
FROM zk_error('SELECT dbms_pipe.unpack_message_record()');
SELECT dbms_pipe.next_item_type();
SELECT dbms_pipe.reset_buffer();

-- An empty message: no items at all.
SELECT dbms_pipe.send_message('zk_items');
SELECT dbms_pipe.receive_message('zk_items', 0), dbms_pipe.next_item_type(),
       dbms_pipe.unpack_message_text() IS NULL AS text_null;

-- The packing limit: 8144 bytes of text fill a message, 8145 do not (and the buffer keeps
-- what it had).  Such a message is too large for the pool, so its send times out.
SELECT dbms_pipe.pack_message(repeat('x', 8144));
SELECT * FROM zk_error($$SELECT dbms_pipe.pack_message('y')$$);
SELECT dbms_pipe.reset_buffer();
SELECT * FROM zk_error($$SELECT dbms_pipe.pack_message(repeat('x', 8145))$$);
SELECT dbms_pipe.reset_buffer();
SELECT dbms_pipe.pack_message(repeat('x', 7500));
SELECT dbms_pipe.send_message('zk_big', 0) AS timed_out;
SELECT count(*) FROM dbms_pipe.db_pipes WHERE name = 'zk_big';
-- The timed-out message is still packed (no room for 700 more bytes); one that fits goes through.
SELECT * FROM zk_error($$SELECT dbms_pipe.pack_message(repeat('z', 700))$$);
SELECT dbms_pipe.reset_buffer();
SELECT dbms_pipe.pack_message(repeat('x', 7000)), dbms_pipe.send_message('zk_big', 0);
SELECT dbms_pipe.receive_message('zk_big', 0), length(dbms_pipe.unpack_message_text());

-- Implicit pipes: a receive with nothing to take leaves no pipe behind; messages come out in
-- sending order; the pipe goes with its last message.
SELECT dbms_pipe.receive_message('zk_implicit', 0) AS timed_out;
SELECT * FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;
SELECT dbms_pipe.pack_message('first'), dbms_pipe.send_message('zk_implicit');
SELECT dbms_pipe.pack_message('second'), dbms_pipe.send_message('zk_implicit');
SELECT * FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;
SELECT dbms_pipe.receive_message('zk_implicit'), dbms_pipe.unpack_message_text();
SELECT dbms_pipe.receive_message('zk_implicit'), dbms_pipe.unpack_message_text();
SELECT count(*) FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%';

-- Explicit pipes stay when empty; a name in use cannot be created again, implicit or not.
SELECT dbms_pipe.create_pipe('zk_explicit', 1);
SELECT dbms_pipe.pack_message('one'), dbms_pipe.send_message('zk_explicit', 0);
SELECT dbms_pipe.pack_message('two'), dbms_pipe.send_message('zk_explicit', 0) AS full_pipe;
SELECT dbms_pipe.send_message('zk_explicit', 0, 2) AS raised_limit;
SELECT * FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;
SELECT dbms_pipe.receive_message('zk_explicit'), dbms_pipe.receive_message('zk_explicit');
SELECT * FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;
SELECT * FROM zk_error($$SELECT dbms_pipe.create_pipe('zk_explicit')$$);
SELECT dbms_pipe.send_message('zk_implicit', 0) AS sent;
SELECT * FROM zk_error($$SELECT dbms_pipe.create_pipe('zk_implicit', 5, false)$$);
-- With every pipe slot taken, create_pipe gives up after its ten seconds with an error instead
-- of returning as if the pipe had been made.
SELECT count(dbms_pipe.create_pipe('zk_fill_' || i)) AS filled
FROM generate_series(1, (SELECT pipe_slots - pipes FROM dbms_pipe.region_usage)) i \gset
SELECT * FROM zk_error($$SELECT dbms_pipe.create_pipe('zk_one_more')$$);
SELECT count(dbms_pipe.remove_pipe('zk_fill_' || i)) = :filled AS removed
FROM generate_series(1, :filled) i;

-- A full region answers a send or a receive of a new name as a full pipe does: 1 once the
-- timeout has passed, no error.  Messages fill the pool from large to small, an explicit pipe
-- takes the last small block; afterwards nothing of the new names is left behind.
DO $$
DECLARE
    n int;
BEGIN
    FOREACH n IN ARRAY ARRAY[7000, 3000, 1000, 300, 100, 30, -1] LOOP
        LOOP
            IF n >= 0 THEN PERFORM dbms_pipe.pack_message(repeat('f', n)); END IF;
            EXIT WHEN dbms_pipe.send_message('zk_full', 0) <> 0;
        END LOOP;
        PERFORM dbms_pipe.reset_buffer();
    END LOOP;
    IF (SELECT largest_free_block FROM dbms_pipe.region_usage) >= 32 THEN
        PERFORM dbms_pipe.create_pipe('zk_soak');
    END IF;
END $$;
SELECT largest_free_block < 32 AS full FROM dbms_pipe.region_usage;
SELECT dbms_pipe.send_message('zk_new_send', 0) AS send_new, dbms_pipe.receive_message('zk_new_receive', 0) AS receive_new;
SELECT count(*) AS new_names FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_new%';
SELECT dbms_pipe.purge('zk_full'), dbms_pipe.remove_pipe('zk_soak');
SELECT dbms_pipe.send_message('zk_new_send', 0) AS send_new, dbms_pipe.receive_message('zk_new_send', 0) AS receive_new;

-- Limits: a given limit is kept as is up to 32767 and clamped above; a send only raises it.
SELECT dbms_pipe.create_pipe('zk_wide', 40000), dbms_pipe.create_pipe('zk_zero', 0, NULL);
SELECT dbms_pipe.send_message('zk_zero', 0) AS full_pipe, dbms_pipe.send_message('zk_wide', 0, 3);
SELECT name, items, "limit", private FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;

-- Purge empties; an implicit pipe goes with it, an explicit one stays.  Remove always goes.
SELECT dbms_pipe.send_message('zk_explicit'), dbms_pipe.send_message('zk_explicit');
SELECT dbms_pipe.purge('zk_explicit'), dbms_pipe.purge('zk_implicit'), dbms_pipe.purge('zk_none');
SELECT name, items, size FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%' ORDER BY name;
SELECT dbms_pipe.remove_pipe(name) FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%';
SELECT dbms_pipe.remove_pipe('zk_none');
SELECT count(*) FROM dbms_pipe.db_pipes WHERE name LIKE 'zk\_%';

-- A private pipe in the listing.
SELECT dbms_pipe.create_pipe('zk_private', NULL, true);
SELECT name, "limit", private, owner = current_user AS own FROM dbms_pipe.db_pipes
WHERE name LIKE 'zk\_%';
SELECT dbms_pipe.remove_pipe('zk_private');

-- The session name: the session's number and process, the same on every call.
SELECT dbms_pipe.unique_session_name() ~ ('^PG\$PIPE\$[1-9][0-9]*\$' || pg_backend_pid() || '$') AS shape,
       dbms_pipe.unique_session_name() = dbms_pipe.unique_session_name() AS stable;

-- A listing read only in part leaves the region usable.
SELECT dbms_pipe.create_pipe('zk_a'), dbms_pipe.create_pipe('zk_b');
SELECT count(*) FROM (SELECT dbms_pipe.list_pipes() LIMIT 1) AS first_row;
SELECT dbms_pipe.send_message('zk_a', 0);
SELECT dbms_pipe.remove_pipe('zk_a'), dbms_pipe.remove_pipe('zk_b');

-- A NULL pipe name is refused by every function that takes one.
SELECT f, e.* FROM (VALUES ('dbms_pipe.send_message(NULL)'), ('dbms_pipe.receive_message(NULL, 0)'),
    ('dbms_pipe.create_pipe(NULL, 1, true)'), ('dbms_pipe.create_pipe(NULL, 1)'),
    ('dbms_pipe.create_pipe(NULL::text)')) AS c(f),
  LATERAL zk_error('SELECT ' || f) AS e;
SELECT dbms_pipe.purge(NULL), dbms_pipe.remove_pipe(NULL);

-- Receives on names nobody sends to leave no pipes behind: the table does not fill up with
-- them, and a send to a new pipe still finds a slot.
SELECT count(*) FILTER (WHERE dbms_pipe.receive_message('zk_nobody_' || i, 0) = 1) AS timed_out
FROM generate_series(1, 40) AS i;
SELECT dbms_pipe.pack_message('room'), dbms_pipe.send_message('zk_after_receives', 0) AS sent;
SELECT name, items FROM dbms_pipe.db_pipes;
SELECT dbms_pipe.receive_message('zk_after_receives', 0), dbms_pipe.unpack_message_text();

-- A superuser may purge and remove another role's private pipe, but not use it.
CREATE ROLE zk_pipe_role;
SET ROLE zk_pipe_role;
SELECT dbms_pipe.create_pipe('zk_theirs', NULL, true);
SELECT dbms_pipe.pack_message('x'), dbms_pipe.send_message('zk_theirs', 0);
RESET ROLE;
SELECT op, e.state, e.message FROM (VALUES
    ($$SELECT dbms_pipe.send_message('zk_theirs', 0)$$),
    ($$SELECT dbms_pipe.receive_message('zk_theirs', 0)$$),
    ($$SELECT dbms_pipe.purge('zk_theirs')$$)) AS o(op), LATERAL zk_error(op) AS e;
SELECT name, items, private FROM dbms_pipe.db_pipes;
SELECT dbms_pipe.remove_pipe('zk_theirs');
SELECT count(*) FROM dbms_pipe.db_pipes;
DROP ROLE zk_pipe_role;

-- The size setting and the region's usage: a message and its pipe cost their pool blocks
-- (the message's size class, a queue node and the name).
SELECT name, setting, unit, vartype, min_val, max_val, context IN ('postmaster', 'internal') AS fixed
FROM pg_settings WHERE name = 'zarvik.shared_memory_size';
SELECT total_bytes, pipe_slots, alert_event_slots, session_slots,
       used_bytes BETWEEN 1 AND total_bytes AS used, largest_free_block <= total_bytes - used_bytes AS free
FROM dbms_pipe.region_usage;
CREATE TEMP TABLE usage_before AS SELECT * FROM dbms_pipe.region_usage;
SELECT dbms_pipe.pack_message(repeat('u', 1000)), dbms_pipe.send_message('zk_usage', 0);
SELECT u.pipes - b.pipes AS more_pipes, u.used_bytes - b.used_bytes AS more_bytes
FROM dbms_pipe.region_usage u, usage_before b;
SELECT dbms_pipe.purge('zk_usage');
SELECT u.pipes - b.pipes AS more_pipes, u.used_bytes - b.used_bytes AS more_bytes
FROM dbms_pipe.region_usage u, usage_before b;

SELECT dbms_pipe.reset_buffer();
DROP TYPE pipe_pair;
