-- DBMS_ALERT: events signalled at commit and awaited by other sessions.
CREATE SCHEMA dbms_alert;
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;

CREATE FUNCTION dbms_alert.register(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_register' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.remove(name text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_remove' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.removeall() RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_removeall' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.waitone(name text, timeout float8 DEFAULT NULL,
    OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.waitany(timeout float8 DEFAULT NULL,
    OUT name text, OUT message text, OUT status int4)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.signal(event text, message text) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION dbms_alert.set_defaults(sensitivity float8) RETURNS void
AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults' LANGUAGE C VOLATILE PARALLEL UNSAFE;
-- Fires at commit on each session's temporary table ora_alerts (made by the first signal).
CREATE FUNCTION dbms_alert.defered_signal() RETURNS trigger
AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal' LANGUAGE C VOLATILE PARALLEL UNSAFE;
