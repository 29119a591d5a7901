
-- Server-version functions: the server headers the library was built against.
CREATE FUNCTION oracle.get_major_version() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_major_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_major_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_full_version_num() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_full_version_num' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_platform() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_platform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.get_status() RETURNS text
AS 'MODULE_PATHNAME', 'ora_get_status' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
