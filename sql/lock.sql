-- DBMS_LOCK: user locks on the server's lock manager.  Every function but the mode constants
-- changes or depends on the session's locks: VOLATILE and PARALLEL UNSAFE.
CREATE SCHEMA dbms_lock;
COMMENT ON SCHEMA dbms_lock IS 'DBMS_LOCK: named and numbered user locks in Oracle''s six modes';
GRANT USAGE ON SCHEMA dbms_lock TO PUBLIC;

CREATE FUNCTION dbms_lock.nl_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 1';
COMMENT ON FUNCTION dbms_lock.nl_mode() IS 'lock mode 1, null';
CREATE FUNCTION dbms_lock.ss_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 2';
COMMENT ON FUNCTION dbms_lock.ss_mode() IS 'lock mode 2, sub-shared (row share)';
CREATE FUNCTION dbms_lock.sx_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 3';
COMMENT ON FUNCTION dbms_lock.sx_mode() IS 'lock mode 3, sub-exclusive (row exclusive)';
CREATE FUNCTION dbms_lock.s_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 4';
COMMENT ON FUNCTION dbms_lock.s_mode() IS 'lock mode 4, shared';
CREATE FUNCTION dbms_lock.ssx_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 5';
COMMENT ON FUNCTION dbms_lock.ssx_mode() IS 'lock mode 5, shared sub-exclusive (share row exclusive)';
CREATE FUNCTION dbms_lock.x_mode() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 6';
COMMENT ON FUNCTION dbms_lock.x_mode() IS 'lock mode 6, exclusive';
CREATE FUNCTION dbms_lock.maxwait() RETURNS int4 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT 32767';
COMMENT ON FUNCTION dbms_lock.maxwait() IS 'the timeout that waits for ever, 32767 seconds';

-- Not strict: a NULL argument answers 3 (parameter error), a NULL handle 5 (illegal handle).
CREATE FUNCTION dbms_lock.request(id int4, lockmode int4 DEFAULT 6, timeout int4 DEFAULT 32767,
    release_on_commit boolean DEFAULT false) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_request' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.request(int4, int4, int4, boolean) IS 'takes lock id in a mode, waiting up to timeout seconds: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 already held';
CREATE FUNCTION dbms_lock.request(lockhandle text, lockmode int4 DEFAULT 6, timeout int4 DEFAULT 32767,
    release_on_commit boolean DEFAULT false) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_request_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.request(text, int4, int4, boolean) IS 'takes the lock of an allocate_unique handle: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 already held, 5 illegal handle';
CREATE FUNCTION dbms_lock.convert(id int4, lockmode int4, timeout int4 DEFAULT 32767) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_convert' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.convert(int4, int4, int4) IS 'changes the mode of a held lock: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 not held';
CREATE FUNCTION dbms_lock.convert(lockhandle text, lockmode int4, timeout int4 DEFAULT 32767) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_convert_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.convert(text, int4, int4) IS 'changes the mode of the held lock of a handle: 0 success, 1 timeout, 2 deadlock, 3 parameter error, 4 not held, 5 illegal handle';
CREATE FUNCTION dbms_lock.release(id int4) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_release' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.release(int4) IS 'releases a held lock: 0 success, 3 parameter error, 4 not held';
CREATE FUNCTION dbms_lock.release(lockhandle text) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_lock_release_text' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_lock.release(text) IS 'releases the held lock of a handle: 0 success, 4 not held, 5 illegal handle';
-- Not strict: a NULL time is an error.
CREATE FUNCTION dbms_lock.sleep(seconds numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_lock_sleep' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lock.sleep(numeric) IS 'waits the given seconds; a cancel ends the wait';

-- Lock names and their ids, shared by every session of the database.  Kept by pg_dump.
CREATE TABLE dbms_lock.dbms_lock_allocated (
    name text PRIMARY KEY,
    lockid int4 NOT NULL UNIQUE CHECK (lockid BETWEEN 1073741824 AND 1999999999),
    expiration timestamptz NOT NULL);
COMMENT ON TABLE dbms_lock.dbms_lock_allocated IS 'lock names given ids by allocate_unique; a row may go once its expiration has passed';
CREATE INDEX ON dbms_lock.dbms_lock_allocated (expiration);
CREATE SEQUENCE dbms_lock.dbms_lock_allocated_lockid AS int4
    MINVALUE 1073741824 MAXVALUE 1999999999 CYCLE;
COMMENT ON SEQUENCE dbms_lock.dbms_lock_allocated_lockid IS 'the next lock id allocate_unique hands out';
SELECT pg_catalog.pg_extension_config_dump('dbms_lock.dbms_lock_allocated', '');
SELECT pg_catalog.pg_extension_config_dump('dbms_lock.dbms_lock_allocated_lockid', '');

CREATE FUNCTION zarvik_internal.dbms_lock_handle(lockid int4) RETURNS text
AS 'MODULE_PATHNAME', 'dbms_lock_handle' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.dbms_lock_handle(int4) IS 'the lock handle of an allocate_unique lock id';

-- The table belongs to the extension's owner: callers reach it only through this function.  The
-- row is the caller's transaction's work: other sessions see a new name once it commits (a
-- concurrent allocation of the same name waits for that and then takes the same id).
CREATE FUNCTION dbms_lock.allocate_unique(lockname text, OUT lockhandle text,
    expiration_secs int4 DEFAULT 864000)
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    id int4;
    expires timestamptz;
BEGIN
    IF lockname IS NULL OR expiration_secs IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22004', MESSAGE = 'invalid parameter',
            DETAIL = 'The lock name and the expiration must not be NULL.';
    END IF;
    IF lockname OPERATOR(pg_catalog.=) '' OR pg_catalog.octet_length(lockname) OPERATOR(pg_catalog.>) 128 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'invalid parameter',
            DETAIL = 'A lock name has 1 to 128 bytes.';
    END IF;
    IF expiration_secs OPERATOR(pg_catalog.<) 0 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'invalid parameter',
            DETAIL = 'The expiration must be at least 0 seconds.';
    END IF;
    expires := pg_catalog.clock_timestamp() OPERATOR(pg_catalog.+)
               pg_catalog.make_interval(secs => expiration_secs);
    DELETE FROM dbms_lock.dbms_lock_allocated
    WHERE expiration OPERATOR(pg_catalog.<) pg_catalog.clock_timestamp()
      AND name OPERATOR(pg_catalog.<>) lockname;
    LOOP
        UPDATE dbms_lock.dbms_lock_allocated SET expiration = expires
        WHERE name OPERATOR(pg_catalog.=) lockname RETURNING lockid INTO id;
        EXIT WHEN FOUND;
        -- A name taken meanwhile, or an id still in use after the ids wrapped: try again.
        INSERT INTO dbms_lock.dbms_lock_allocated (name, lockid, expiration)
        VALUES (lockname, pg_catalog.nextval('dbms_lock.dbms_lock_allocated_lockid'), expires)
        ON CONFLICT DO NOTHING RETURNING lockid INTO id;
        EXIT WHEN FOUND;
    END LOOP;
    lockhandle := zarvik_internal.dbms_lock_handle(id);
END $$;
COMMENT ON FUNCTION dbms_lock.allocate_unique(text, int4) IS 'the lock handle of a lock name, the same for every session (ids 1073741824 to 1999999999); kept expiration_secs after the last call';
