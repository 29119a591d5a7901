
-- Oracle's regular expression functions: positions and occurrences in characters from 1, the
-- match parameter's letters i, c, n, m and x; REGEXP_REPLACE replaces every match unless an
-- occurrence is given.  With oracle before pg_catalog on the search path these take the calls
-- whose arguments fit both them and the server's functions of the same names.
CREATE FUNCTION oracle.regexp_like(source_char text, pattern text, match_param text DEFAULT NULL)
RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_regexp_like' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_like(text, text, text) IS 'whether the pattern matches the text, with Oracle''s match parameter';
CREATE FUNCTION oracle.regexp_count(source_char text, pattern text, "position" int4 DEFAULT 1,
                                    match_param text DEFAULT NULL)
RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_regexp_count' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_count(text, text, int4, text) IS 'number of non-overlapping matches of the pattern from a character position';
CREATE FUNCTION oracle.regexp_instr(source_char text, pattern text, "position" int4 DEFAULT 1,
                                    occurrence int4 DEFAULT 1, return_opt int4 DEFAULT 0,
                                    match_param text DEFAULT NULL, subexpr int4 DEFAULT 0)
RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_regexp_instr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, int4, int4, int4, text, int4) IS 'character position of the n-th match (or of its subexpression), or after it with return_opt 1; 0 when there is none';
CREATE FUNCTION oracle.regexp_substr(source_char text, pattern text, "position" int4 DEFAULT 1,
                                     occurrence int4 DEFAULT 1, match_param text DEFAULT NULL,
                                     subexpr int4 DEFAULT 0)
RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_regexp_substr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(text, text, int4, int4, text, int4) IS 'the n-th match of the pattern (or its subexpression); NULL when there is none';
CREATE FUNCTION oracle.regexp_replace(source_char text, pattern text, replace_string text DEFAULT NULL,
                                      "position" int4 DEFAULT 1, occurrence int4 DEFAULT 0,
                                      match_param text DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_regexp_replace' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, int4, int4, text) IS 'replaces every match (occurrence 0) or the n-th; \1 to \9 in the replacement stand for subexpressions';
