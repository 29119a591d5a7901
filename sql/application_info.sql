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
