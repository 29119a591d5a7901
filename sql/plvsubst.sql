-- plvsubst
-- PLVsubst: template substitution with a per-session keyword (default '%s').
CREATE SCHEMA plvsubst;
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;

CREATE FUNCTION plvsubst.string(template_in text, values_in anyarray, subst_in text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_array' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',',
    subst_in text DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_string_string' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.setsubst(str text) RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.setsubst() RETURNS void
AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE FUNCTION plvsubst.subst() RETURNS text
AS 'MODULE_PATHNAME', 'plvsubst_subst' LANGUAGE C VOLATILE PARALLEL UNSAFE;
