-- Settings and server-version functions.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Without preloading, the settings exist once the library is loaded into the session.
LOAD 'zarvik';

-- Defaults: date format unset, time zone GMT, NULL-safe concatenation off.
SELECT current_setting('zarvik.nls_date_format', true) AS nls_date_format,
       current_setting('zarvik.timezone') AS timezone,
       current_setting('zarvik.varchar2_null_safe_concat') AS null_safe_concat;
SELECT name, setting, context, vartype, short_desc, extra_desc
FROM pg_settings WHERE name LIKE 'zarvik.%'
  AND name NOT IN ('zarvik.shared_memory_size', 'zarvik.job_queue_processes') ORDER BY name;

-- SHOW reports the setting's own zone, not the session TimeZone.
SET timezone = 'America/New_York';
SET zarvik.timezone = 'Europe/Prague';
SHOW zarvik.timezone;
SHOW timezone;
SELECT current_setting('zarvik.timezone');
-- A zone the server does not know is refused with its own message; the value stays.
SET zarvik.timezone = 'Mars/Olympus';
SHOW zarvik.timezone;
RESET zarvik.timezone;
RESET timezone;
SHOW zarvik.timezone;

-- Any user may change the settings.
\set ECHO none
SET client_min_messages = warning;
DROP ROLE IF EXISTS zk_plain_user;
RESET client_min_messages;
\set ECHO all
CREATE ROLE zk_plain_user;
SET ROLE zk_plain_user;
SET zarvik.nls_date_format = 'YYYY-MM-DD';
SET zarvik.varchar2_null_safe_concat = on;
SHOW zarvik.nls_date_format;
SHOW zarvik.varchar2_null_safe_concat;
RESET ROLE;
RESET ALL;
DROP ROLE zk_plain_user;

-- The version functions report the server headers the library was built against.  A release
-- is "17.2"; a server before its release names its stage instead ("19beta1", "19rc1").
SELECT oracle.get_major_version() = 'PostgreSQL ' || oracle.get_full_version_num() AS major,
       oracle.get_major_version_num() = substring(oracle.get_full_version_num() from '^[0-9]+') AS num,
       oracle.get_full_version_num() ~ '^[0-9]+(\.[0-9]+|(devel|alpha|beta|rc)[0-9]*)$' AS full_form,
       oracle.get_platform(), oracle.get_status();
SELECT oracle.get_major_version_num() = current_setting('server_version_num')::int / 10000 || ''
    AS matches_this_server;
