-- SYS_CONTEXT('USERENV', ...): the parameters a port reads, compared with what the server
-- says through its own functions; the length argument; unknown parameters and namespaces.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

CREATE SCHEMA zk_sys_context;
SET search_path = zk_sys_context, oracle, public;

-- Each parameter against the server's own answer (machine-dependent values are only checked).
SELECT parameter, sys_context('USERENV', parameter) IS NOT DISTINCT FROM expected AS matches
FROM (VALUES
    ('CURRENT_SCHEMA', current_schema()::text),
    ('CURRENT_SCHEMAID', (SELECT oid::text FROM pg_namespace WHERE nspname = current_schema())),
    ('CURRENT_USER', current_user::text), ('SESSION_USER', session_user::text),
    ('CURRENT_USERID', (SELECT oid::text FROM pg_roles WHERE rolname = current_user)),
    ('SESSION_USERID', (SELECT oid::text FROM pg_roles WHERE rolname = session_user)),
    ('AUTHENTICATED_IDENTITY', session_user::text),
    ('DB_NAME', current_database()::text), ('DB_UNIQUE_NAME', current_database()::text),
    ('SID', pg_backend_pid()::text),
    ('ISDBA', (SELECT CASE WHEN rolsuper THEN 'TRUE' ELSE 'FALSE' END FROM pg_roles WHERE rolname = current_user)),
    ('IP_ADDRESS', host(inet_client_addr())),
    ('INSTANCE_NAME', nullif(current_setting('cluster_name'), '')),
    ('CLIENT_PROGRAM_NAME', nullif(current_setting('application_name'), '')),
    ('NLS_DATE_FORMAT', nullif(current_setting('zarvik.nls_date_format', true), '')),
    ('NLS_DATE_LANGUAGE', coalesce(nullif(current_setting('zarvik.nls_date_language', true), ''), 'AMERICAN')),
    -- the suites connect with trust authentication, which names no operating-system user
    ('OS_USER', NULL)) AS t(parameter, expected)
ORDER BY 1;
SELECT sys_context('USERENV', 'SESSIONID') ~ '^[0-9]+$' AS sessionid_number,
       sys_context('USERENV', 'SESSIONID') = sys_context('USERENV', 'SESSIONID') AS sessionid_stable,
       sys_context('USERENV', 'SERVER_HOST') <> '' AS server_host,
       sys_context('USERENV', 'LANGUAGE') = sys_context('USERENV', 'NLS_DATE_LANGUAGE') || '_AMERICA.AL32UTF8' AS language,
       sys_context('USERENV', 'LANG') AS lang,
       sys_context('USERENV', 'HOST') IS NOT DISTINCT FROM sys_context('USERENV', 'TERMINAL') AS terminal_is_host;

-- The values set through DBMS_APPLICATION_INFO and DBMS_SESSION; a rollback keeps them.
BEGIN;
SELECT dbms_application_info.set_module('orders', 'insert'), dbms_application_info.set_client_info('desk 4'),
       dbms_session.set_identifier('ann');
ROLLBACK;
SELECT parameter, sys_context('USERENV', parameter)
FROM (VALUES ('MODULE'), ('ACTION'), ('CLIENT_INFO'), ('CLIENT_IDENTIFIER')) AS t(parameter);
SELECT dbms_application_info.set_module(NULL, NULL), dbms_application_info.set_client_info(NULL),
       dbms_session.clear_identifier();
SELECT sys_context('USERENV', 'MODULE') IS NULL AS cleared;

-- Namespace and parameter in any case, blanks around the namespace ignored; another namespace
-- is a context that does not exist: NULL.  An unknown parameter of USERENV is an error.
SELECT sys_context('userenv', 'current_user') = current_user AS lower_case,
       sys_context(' UserEnv ', 'Current_User') = current_user AS mixed_case,
       sys_context('CLIENTCONTEXT', 'CURRENT_USER') IS NULL AS other_namespace,
       sys_context('USERENV', NULL) IS NULL AS null_parameter,
       sys_context(NULL, 'CURRENT_USER') IS NULL AS null_namespace;
SELECT parameter, (zk_error(format('SELECT oracle.sys_context(%L, %L)', 'USERENV', parameter))).*
FROM (VALUES ('NO_SUCH_PARAMETER'), (''), ('CURRENT_USER ')) AS t(parameter);

-- length cuts the value in bytes, never inside a character; one outside 1 to 4000 is ignored
-- (the value is cut to the default 256 bytes).
SELECT dbms_session.set_identifier(repeat('ä', 32));
SELECT length, octet_length(sys_context('USERENV', 'CLIENT_IDENTIFIER', length)) AS bytes
FROM (VALUES (1), (2), (3), (63), (64), (4000), (0), (-1), (4001), (NULL)) AS t(length);
SELECT dbms_session.set_identifier(NULL);
SELECT dbms_application_info.set_module('m', NULL);
SELECT octet_length(sys_context('USERENV', 'CURRENT_SCHEMA', 3)) AS cut;

RESET search_path;
DROP SCHEMA zk_sys_context;
