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
