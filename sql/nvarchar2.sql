-- nvarchar2: a character type whose declared length counts characters.  Values are stored
-- exactly as text, like varchar2.
CREATE TYPE oracle.nvarchar2;

CREATE FUNCTION zarvik_internal.nvarchar2in(cstring, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2out(oracle.nvarchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2recv(internal, oid, int4) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2send(oracle.nvarchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'nvarchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.nvarchar2 (
    INPUT = zarvik_internal.nvarchar2in,
    OUTPUT = zarvik_internal.nvarchar2out,
    RECEIVE = zarvik_internal.nvarchar2recv,
    SEND = zarvik_internal.nvarchar2send,
    TYPMOD_IN = zarvik_internal.nvarchar2typmodin,
    TYPMOD_OUT = zarvik_internal.nvarchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE oracle.nvarchar2 IS 'Oracle NVARCHAR2: a string whose declared length counts characters';

CREATE FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.nvarchar2 AS oracle.nvarchar2)
    WITH FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) AS IMPLICIT;
CREATE CAST (oracle.nvarchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.nvarchar2 AS varchar) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (text AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (bpchar AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
-- Between the two Oracle types on assignment only: implicit both ways would make their mixed
-- comparisons ambiguous (they compare as text).
CREATE CAST (oracle.varchar2 AS oracle.nvarchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (oracle.nvarchar2 AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison under the value's collation, exactly as text compares.
CREATE FUNCTION zarvik_internal.nvarchar2_eq(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.nvarchar2_ne(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.nvarchar2_lt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_le(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_gt(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_ge(oracle.nvarchar2, oracle.nvarchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.nvarchar2_hash(oracle.nvarchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.nvarchar2_cmp(oracle.nvarchar2, oracle.nvarchar2),
    FUNCTION 2 zarvik_internal.nvarchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.nvarchar2_ops DEFAULT FOR TYPE oracle.nvarchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.nvarchar2_hash(oracle.nvarchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays nvarchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION zarvik_internal.nvarchar2_concat(oracle.nvarchar2, oracle.nvarchar2) RETURNS oracle.nvarchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.nvarchar2, RIGHTARG = oracle.nvarchar2, FUNCTION = zarvik_internal.nvarchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool) SUPPORT zarvik_internal.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'zarvik_internal.varchar2_transform'::regproc
        WHERE oid = 'zarvik_internal.nvarchar2(oracle.nvarchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION zarvik_internal.nvarchar2_hash_extended(oracle.nvarchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING hash
            ADD FUNCTION 2 zarvik_internal.nvarchar2_hash_extended(oracle.nvarchar2, int8)';
    END IF;
END $$;

-- Equal values are equal images under a deterministic collation (as for text), so btree indexes
-- on nvarchar2 deduplicate their keys (13 on).
DO $$
BEGIN
    IF pg_catalog.current_setting('server_version_num')::int >= 130000 THEN
        EXECUTE 'ALTER OPERATOR FAMILY oracle.nvarchar2_ops USING btree
            ADD FUNCTION 4 (oracle.nvarchar2, oracle.nvarchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
    END IF;
END $$;
