-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit

-- Session and process packages: DBMS_UTILITY (error stack and backtrace, timers, name lists, version, hash), DBMS_APPLICATION_INFO, DBMS_SESSION, DBMS_LOCK, SYS_CONTEXT.

-- The error being handled, where PL/pgSQL's exception handlers are: VOLATILE like the call stack.
CREATE FUNCTION dbms_utility.format_error_stack() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_stack' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_stack() IS 'inside a PL/pgSQL exception handler: the error being handled (ORA-nnnnn: or its SQLSTATE, and its message); NULL elsewhere';
CREATE FUNCTION dbms_utility.format_error_backtrace() RETURNS text
AS 'MODULE_PATHNAME', 'dbms_utility_format_error_backtrace' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_utility.format_error_backtrace() IS 'inside a PL/pgSQL exception handler: one ORA-06512 line per frame from the raising statement out to the handler; NULL elsewhere';

CREATE FUNCTION dbms_utility.get_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_time' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_time() IS 'hundredths of a second on a steady clock, for measuring elapsed time';
CREATE FUNCTION dbms_utility.get_cpu_time() RETURNS int8
AS 'MODULE_PATHNAME', 'dbms_utility_get_cpu_time' LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.get_cpu_time() IS 'hundredths of a second of processor time used by this session''s server process';

CREATE FUNCTION dbms_utility.comma_to_table(list text, OUT tablen int4, OUT tab text[])
AS 'MODULE_PATHNAME', 'dbms_utility_comma_to_table' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.comma_to_table(text) IS 'the names of a comma-separated list (SQL names, quoted or not, a.b.c@link), each as written, and their number';
CREATE FUNCTION dbms_utility.table_to_comma(tab text[], OUT tablen int4, OUT list text)
AS 'MODULE_PATHNAME', 'dbms_utility_table_to_comma' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.table_to_comma(text[]) IS 'the entries of an array up to its first NULL, joined by commas, and their number';

CREATE FUNCTION dbms_utility.db_version(OUT version text, OUT compatibility text)
AS 'MODULE_PATHNAME', 'dbms_utility_db_version' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.db_version() IS 'the running server''s version, and its major version as the compatibility level';
CREATE FUNCTION dbms_utility.get_hash_value(name text, base int4, hash_size int4) RETURNS int4
AS 'MODULE_PATHNAME', 'dbms_utility_get_hash_value' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_hash_value(text, int4, int4) IS 'a hash of the name in base to base + hash_size - 1, the same in every session and server';

-- DBMS_APPLICATION_INFO: what a session says it is doing.  The values are session state: the
-- setters are VOLATILE and PARALLEL UNSAFE, the readers STABLE and PARALLEL RESTRICTED (a
-- parallel worker has values of its own).
CREATE SCHEMA dbms_application_info;
COMMENT ON SCHEMA dbms_application_info IS 'DBMS_APPLICATION_INFO: module, action and client info of each session';
GRANT USAGE ON SCHEMA dbms_application_info TO PUBLIC;

-- Not strict: a NULL clears the value.
CREATE FUNCTION dbms_application_info.set_module(module_name text, action_name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_module' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_module(text, text) IS 'sets the session''s module (up to 48 bytes) and action (up to 32 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.set_action(action_name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_action' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_action(text) IS 'sets the session''s action (up to 32 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.set_client_info(client_info text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_application_info_set_client_info' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_client_info(text) IS 'sets the session''s client info (up to 64 bytes); NULL clears';
CREATE FUNCTION dbms_application_info.read_module(OUT module_name text, OUT action_name text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_module' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_module() IS 'the session''s module and action';
CREATE FUNCTION dbms_application_info.read_client_info(OUT client_info text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_client_info' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_client_info() IS 'the session''s client info';

CREATE FUNCTION zarvik_internal.application_info_sessions(OUT pid int4, OUT module text,
    OUT action text, OUT client_info text, OUT client_identifier text) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'dbms_application_info_sessions' LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.application_info_sessions() IS 'rows of dbms_application_info.sessions';
CREATE VIEW dbms_application_info.sessions AS SELECT * FROM zarvik_internal.application_info_sessions();
COMMENT ON VIEW dbms_application_info.sessions IS 'module, action, client info and client identifier of every session that set one (the library preloaded), else of the caller''s session alone';
GRANT SELECT ON dbms_application_info.sessions TO PUBLIC;

-- DBMS_SESSION: the session's identity, its client identifier, roles and sleeping.
CREATE SCHEMA dbms_session;
COMMENT ON SCHEMA dbms_session IS 'DBMS_SESSION: session identity, client identifier, roles, sleep';
GRANT USAGE ON SCHEMA dbms_session TO PUBLIC;

CREATE FUNCTION dbms_session.unique_session_id() RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'dbms_session_unique_session_id' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_session.unique_session_id() IS 'an identifier of the session, unique among live sessions and the same while it lasts';
-- Not strict: a NULL clears the identifier.
CREATE FUNCTION dbms_session.set_identifier(client_id text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_set_identifier' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.set_identifier(text) IS 'sets the session''s client identifier (up to 64 bytes), read by sys_context(''USERENV'', ''CLIENT_IDENTIFIER'')';
CREATE FUNCTION dbms_session.clear_identifier() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_clear_identifier' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.clear_identifier() IS 'clears the session''s client identifier';
-- Not strict: a NULL time is an error.
CREATE FUNCTION dbms_session.sleep(seconds numeric) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_session_sleep' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_session.sleep(numeric) IS 'waits the given seconds; a cancel ends the wait';
CREATE FUNCTION dbms_session.is_role_enabled(rolename text) RETURNS boolean
AS 'MODULE_PATHNAME', 'dbms_session_is_role_enabled' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_session.is_role_enabled(text) IS 'whether the current user has the privileges of the role';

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

-- SYS_CONTEXT: the session's USERENV context.  STABLE like current_setting, and PARALLEL
-- RESTRICTED: a parallel worker does not share the session's values.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text) IS 'a parameter of the USERENV context (CURRENT_USER, MODULE, CLIENT_IDENTIFIER, ...), at most 256 bytes; NULL for another namespace';
-- Not strict: a NULL length is ignored, as an invalid one is.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text, length int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text, int4) IS 'a parameter of the USERENV context cut to length bytes (1 to 4000, else 256); NULL for another namespace';
-- end of the session and process packages
