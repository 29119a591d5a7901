-- listagg, wm_concat and median.
CREATE FUNCTION oracle.listagg1_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg1_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.listagg2_transfn(internal, text, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_listagg2_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.wm_concat_transfn(internal, text) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_wm_concat_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.listagg_finalfn(internal) RETURNS text
AS 'MODULE_PATHNAME', 'zarvik_listagg_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE AGGREGATE oracle.listagg(text) (
    SFUNC = oracle.listagg1_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.listagg(text, text) (
    SFUNC = oracle.listagg2_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.wm_concat(text) (
    SFUNC = oracle.wm_concat_transfn, STYPE = internal, FINALFUNC = oracle.listagg_finalfn,
    PARALLEL = SAFE);

CREATE FUNCTION oracle.median4_transfn(internal, float4) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median4_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median4_finalfn(internal) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_median4_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median8_transfn(internal, float8) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_median8_transfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION oracle.median8_finalfn(internal) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_median8_finalfn' LANGUAGE C IMMUTABLE PARALLEL SAFE;

-- The final function sorts the collected values in place; the state stays valid for values
-- a window frame adds later.
CREATE AGGREGATE oracle.median(float4) (
    SFUNC = oracle.median4_transfn, STYPE = internal, FINALFUNC = oracle.median4_finalfn,
    PARALLEL = SAFE);
CREATE AGGREGATE oracle.median(float8) (
    SFUNC = oracle.median8_transfn, STYPE = internal, FINALFUNC = oracle.median8_finalfn,
    PARALLEL = SAFE);
