-- plvsubst
-- PLVsubst: template substitution with a per-session keyword (default '%s').
CREATE SCHEMA plvsubst;
COMMENT ON SCHEMA plvsubst IS 'PLVsubst: template substitution';
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;

CREATE FUNCTION plvsubst.string(template_in text, values_in anyarray, subst_in text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_array' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, anyarray, text) IS 'replaces each keyword of a template by the next element of an array';
CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',',
    subst_in text DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, text, text, text) IS 'replaces each keyword of a template by the next value of a delimited list';
CREATE FUNCTION plvsubst.setsubst(str text) RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst(text) IS 'sets the session''s substitution keyword';
CREATE FUNCTION plvsubst.setsubst() RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst() IS 'restores the default substitution keyword %s';
CREATE FUNCTION plvsubst.subst() RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_subst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.subst() IS 'the session''s substitution keyword';
