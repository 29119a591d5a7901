-- listagg, wm_concat and median.
CREATE FUNCTION zarvik_internal.listagg1_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg1_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.listagg2_transfn(internal, text, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg2_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.wm_concat_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_wm_concat_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.listagg_finalfn(internal) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_listagg_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE AGGREGATE oracle.listagg(value text) (
    SFUNC = zarvik_internal.listagg1_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.listagg(text) IS 'concatenates the values of a group';
CREATE AGGREGATE oracle.listagg(value text, delimiter text) (
    SFUNC = zarvik_internal.listagg2_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.listagg(text, text) IS 'concatenates the values of a group, separated by a delimiter';
CREATE AGGREGATE oracle.wm_concat(value text) (
    SFUNC = zarvik_internal.wm_concat_transfn, STYPE = internal, FINALFUNC = zarvik_internal.listagg_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.wm_concat(text) IS 'concatenates the values of a group, separated by commas';

CREATE FUNCTION zarvik_internal.median4_transfn(internal, float4) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median4_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median4_finalfn(internal) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_median4_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median8_transfn(internal, float8) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median8_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.median8_finalfn(internal) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_median8_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- The final function sorts the collected values in place; the state stays valid for values
-- a window frame adds later.
CREATE AGGREGATE oracle.median(value float4) (
    SFUNC = zarvik_internal.median4_transfn, STYPE = internal, FINALFUNC = zarvik_internal.median4_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.median(float4) IS 'median of the values of a group';
CREATE AGGREGATE oracle.median(value float8) (
    SFUNC = zarvik_internal.median8_transfn, STYPE = internal, FINALFUNC = zarvik_internal.median8_finalfn,
    PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.median(float8) IS 'median of the values of a group';
