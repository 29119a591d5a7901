-- SYS_CONTEXT: the session's USERENV context.  STABLE like current_setting, and PARALLEL
-- RESTRICTED: a parallel worker does not share the session's values.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text) IS 'a parameter of the USERENV context (CURRENT_USER, MODULE, CLIENT_IDENTIFIER, ...), at most 256 bytes; NULL for another namespace';
-- Not strict: a NULL length is ignored, as an invalid one is.
CREATE FUNCTION oracle.sys_context(namespace text, parameter text, length int4) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_sys_context' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION oracle.sys_context(text, text, int4) IS 'a parameter of the USERENV context cut to length bytes (1 to 4000, else 256); NULL for another namespace';
