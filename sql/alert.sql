-- DBMS_ALERT: events signalled at commit and awaited by other sessions.
CREATE SCHEMA dbms_alert;
COMMENT ON SCHEMA dbms_alert IS 'DBMS_ALERT: events signalled at commit by one session and awaited by others';
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;

CREATE FUNCTION dbms_alert.register(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_register' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.register(text) IS 'registers the session for an alert';
CREATE FUNCTION dbms_alert.remove(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_remove' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.remove(text) IS 'ends the session''s registration for an alert';
CREATE FUNCTION dbms_alert.removeall() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_removeall' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.removeall() IS 'ends every alert registration of the session';
CREATE FUNCTION dbms_alert.waitone(name text, timeout float8 DEFAULT NULL,
    OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(text, float8) IS 'waits up to timeout seconds for a registered alert; status 0 with its message, or 1 on timeout';
CREATE FUNCTION dbms_alert.waitany(timeout float8 DEFAULT NULL,
    OUT name text, OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany(float8) IS 'waits up to timeout seconds for any registered alert; status 0 with its name and message, or 1 on timeout';
CREATE FUNCTION dbms_alert.signal(event text, message text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.signal(text, text) IS 'signals an alert with a message when the transaction commits';
CREATE FUNCTION dbms_alert.set_defaults(sensitivity float8) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.set_defaults(float8) IS 'not supported: raises an error';
-- Fires at commit on each session's temporary table ora_alerts (made by the first signal).
CREATE FUNCTION zarvik_internal.defered_signal() RETURNS trigger
AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
