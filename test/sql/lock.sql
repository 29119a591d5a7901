-- DBMS_LOCK in one session: results 0 to 5, session and transaction locks over commits,
-- rollbacks and savepoints, conversion, lock handles and allocate_unique, and the key space
-- kept apart from pg_advisory_lock.  Other sessions: the isolation suite lock_sessions.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- The locks of this session as pg_locks shows them.
CREATE FUNCTION pg_temp.held() RETURNS TABLE (id oid, mode text) LANGUAGE sql AS $$
    SELECT objid, mode FROM pg_locks
    WHERE locktype = 'advisory' AND objsubid = 23115 AND pid = pg_backend_pid() AND granted
    ORDER BY 1, 2 $$;

SELECT dbms_lock.nl_mode(), dbms_lock.ss_mode(), dbms_lock.sx_mode(), dbms_lock.s_mode(),
       dbms_lock.ssx_mode(), dbms_lock.x_mode(), dbms_lock.maxwait();

-- Results: 0 success, 3 parameter error, 4 already held (request) or not held (convert,
-- release), each call in turn.
CREATE TEMP TABLE calls (n int, call text);
INSERT INTO calls VALUES
    (1, 'request(7)'), (2, 'request(7)'), (3, 'request(7, 4)'), (4, 'convert(7, 4)'),
    (5, 'convert(7, 4)'), (6, 'release(7)'), (7, 'release(7)'), (8, 'convert(7, 6)'),
    (9, 'request(0, 1)'), (10, 'release(0)'), (11, 'request(1999999999)'), (12, 'release(1999999999)'),
    (13, 'request(-1)'), (14, 'request(2000000000)'), (15, 'request(7, 0)'), (16, 'request(7, 7)'),
    (17, 'request(7, 6, -1)'), (18, 'request(NULL::int4)'), (19, 'request(7, NULL)'),
    (20, 'request(7, 6, NULL)'), (21, 'request(7, 6, 0, NULL)'), (22, 'convert(7, NULL)'),
    (23, 'release(NULL::int4)'), (24, 'release(-5)'), (25, 'request(7, timeout => 0)'),
    (26, 'convert(7, 1, 0)'), (27, 'release(7)');
CREATE FUNCTION pg_temp.run(call text) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    r int;
BEGIN
    EXECUTE 'SELECT dbms_lock.' || call INTO r;
    RETURN r;
END $$;
SELECT n, call, pg_temp.run(call) AS result FROM calls ORDER BY n;
SELECT * FROM pg_temp.held();

-- A session lock outlives commits and rollbacks; a lock released on commit goes with its
-- transaction, committed or rolled back, but not with a rolled-back savepoint.  A conversion
-- keeps the kind of lock.
BEGIN;
SELECT dbms_lock.request(11, 4), dbms_lock.request(12, 6, release_on_commit => true);
SELECT * FROM pg_temp.held();
ROLLBACK;
SELECT * FROM pg_temp.held();
BEGIN;
SELECT dbms_lock.request(12, 2, release_on_commit => true);
SAVEPOINT s;
SELECT dbms_lock.request(13, 6, release_on_commit => true), dbms_lock.convert(12, 5),
       dbms_lock.convert(11, 6);
ROLLBACK TO SAVEPOINT s;
SELECT * FROM pg_temp.held();
COMMIT;
SELECT * FROM pg_temp.held();
SELECT dbms_lock.release(12) AS gone_at_commit, dbms_lock.release(13) AS gone_too,
       dbms_lock.request(11) AS still_held, dbms_lock.release(11) AS released;

-- pg_advisory_unlock_all() and DISCARD ALL let go of these locks too; the session knows.
SELECT dbms_lock.request(31), dbms_lock.request(32, release_on_commit => true);
SELECT pg_advisory_unlock_all();
SELECT dbms_lock.release(31) AS released_before, dbms_lock.request(31) AS again, dbms_lock.release(31);
SELECT dbms_lock.request(33);
DISCARD ALL;
SELECT count(*) AS advisory_left FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid();
SELECT dbms_lock.request(33) AS after_discard, dbms_lock.release(33);

-- Its own key space: pg_advisory_lock's keys are other locks.
SELECT dbms_lock.request(21), pg_try_advisory_lock(21) AS advisory_free, pg_advisory_unlock(21),
       dbms_lock.release(21);

-- allocate_unique: one id per name, in Oracle's range, its handle accepted everywhere an id
-- is; a string that is no handle answers 5.
SELECT dbms_lock.allocate_unique('zk first') AS first \gset
SELECT dbms_lock.allocate_unique('zk second') AS second \gset
SELECT :'first' = dbms_lock.allocate_unique('zk first') AS same_again,
       :'first' <> :'second' AS distinct_names,
       (SELECT bool_and(lockid BETWEEN 1073741824 AND 1999999999) FROM dbms_lock.dbms_lock_allocated) AS in_range,
       :'first' ~ '^[0-9]{22}$' AS digits;
SELECT dbms_lock.request(:'first', 4), dbms_lock.request(:'first') AS again,
       dbms_lock.convert(:'first', 6), dbms_lock.release(:'first'), dbms_lock.release(:'first') AS not_held;
SELECT handle, dbms_lock.request(handle) AS request, dbms_lock.convert(handle, 4) AS convert,
       dbms_lock.release(handle) AS release
FROM (VALUES (NULL), (''), ('1073741824'), ('abc'), (overlay(:'first' placing '9' from 22)),
             ('0000000007000000000707'), ('2000000000200000000050'), (' ' || :'first')) AS t(handle);
-- Each call moves the expiration on; rows past theirs go at the next allocation.
UPDATE dbms_lock.dbms_lock_allocated SET expiration = now() - interval '1 day' WHERE name = 'zk second';
SELECT dbms_lock.allocate_unique('zk first', 60) = :'first' AS same;
SELECT (SELECT expiration - clock_timestamp() BETWEEN interval '50 s' AND interval '61 s'
        FROM dbms_lock.dbms_lock_allocated WHERE name = 'zk first') AS expires_in_a_minute,
       NOT EXISTS (SELECT FROM dbms_lock.dbms_lock_allocated WHERE name = 'zk second') AS expired_gone;
SELECT name, expiration, (zk_error(format('SELECT dbms_lock.allocate_unique(%L, %s)', name, expiration))).*
FROM (VALUES (NULL, '10'), ('zk', 'NULL'), ('', '10'), (repeat('x', 129), '10'), (repeat('é', 65), '10'),
             ('zk', '-1')) AS t(name, expiration);
SELECT octet_length(dbms_lock.allocate_unique(repeat('é', 64))) AS handle_length;

-- The table is reached through allocate_unique only.
CREATE ROLE zk_lock_user;
SET ROLE zk_lock_user;
SELECT dbms_lock.allocate_unique('zk user') IS NOT NULL AS allocated;
SELECT (zk_error('DELETE FROM dbms_lock.dbms_lock_allocated')).state;
RESET ROLE;
DROP ROLE zk_lock_user;
DELETE FROM dbms_lock.dbms_lock_allocated;

-- Sleeping.
SELECT dbms_lock.sleep(0.01), dbms_lock.sleep(0);
SELECT (zk_error('SELECT dbms_lock.sleep(-0.5)')).*;
