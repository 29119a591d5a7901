-- utl_match
-- UTL_MATCH: edit distance and Jaro-Winkler similarity, counted in characters.
CREATE SCHEMA utl_match;
COMMENT ON SCHEMA utl_match IS 'UTL_MATCH: string similarity measures';
GRANT USAGE ON SCHEMA utl_match TO PUBLIC;

CREATE FUNCTION utl_match.edit_distance(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_edit_distance' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.edit_distance(text, text) IS 'Levenshtein distance in characters; -1 when either string is NULL or empty';
CREATE FUNCTION utl_match.edit_distance_similarity(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_edit_distance_similarity' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.edit_distance_similarity(text, text) IS 'edit distance as a similarity from 0 (no match) to 100 (equal)';
CREATE FUNCTION utl_match.jaro_winkler(s1 text, s2 text) RETURNS float8
AS 'MODULE_PATHNAME', 'utl_match_jaro_winkler' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.jaro_winkler(text, text) IS 'Jaro-Winkler similarity from 0 to 1';
CREATE FUNCTION utl_match.jaro_winkler_similarity(s1 text, s2 text) RETURNS int4
AS 'MODULE_PATHNAME', 'utl_match_jaro_winkler_similarity' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_match.jaro_winkler_similarity(text, text) IS 'Jaro-Winkler similarity from 0 to 100';
