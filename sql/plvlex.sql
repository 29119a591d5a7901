
-- PLVlex: the token listing of a SQL text.
CREATE SCHEMA plvlex;
COMMENT ON SCHEMA plvlex IS 'PLVlex: the token listing of a SQL text';
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;

CREATE FUNCTION plvlex.tokens(str text, skip_spaces bool, qualified_names bool,
    OUT start_pos int4, OUT token text, OUT keycode int4, OUT class text,
    OUT separator text, OUT mod text)
RETURNS SETOF record
AS 'MODULE_PATHNAME', 'plvlex_tokens' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvlex.tokens(text, bool, bool) IS 'every token of a SQL text with its position, text, key code, class, separator and form';
