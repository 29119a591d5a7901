-- varchar2: a character type whose declared length counts bytes.  Values are stored exactly as
-- text, so comparison, hashing and sending reuse the server's text functions.
CREATE TYPE oracle.varchar2;

CREATE FUNCTION zarvik_internal.varchar2in(cstring, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2out(oracle.varchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2recv(internal, oid, int4) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2send(oracle.varchar2) RETURNS bytea
AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2typmodin(cstring[]) RETURNS int4
AS 'MODULE_PATHNAME', 'varchar2typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2typmodout(int4) RETURNS cstring
AS 'varchartypmodout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.varchar2 (
    INPUT = zarvik_internal.varchar2in,
    OUTPUT = zarvik_internal.varchar2out,
    RECEIVE = zarvik_internal.varchar2recv,
    SEND = zarvik_internal.varchar2send,
    TYPMOD_IN = zarvik_internal.varchar2typmodin,
    TYPMOD_OUT = zarvik_internal.varchar2typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE oracle.varchar2 IS 'Oracle VARCHAR2: a string whose declared length counts bytes';

-- Planner support shared with nvarchar2: drops coercions that cannot change a value.
CREATE FUNCTION zarvik_internal.varchar2_transform(internal) RETURNS internal
AS 'MODULE_PATHNAME', 'zarvik_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- Length coercion, then the casts: to text implicitly, from the server's strings on assignment.
CREATE CAST (oracle.varchar2 AS oracle.varchar2)
    WITH FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.varchar2 AS varchar) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (text AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;
-- Trailing blanks are kept, as when Oracle turns a CHAR into a VARCHAR2.
CREATE CAST (bpchar AS oracle.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison under the value's collation, exactly as text compares.
CREATE FUNCTION zarvik_internal.varchar2_eq(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'texteq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.varchar2_ne(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'textne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.varchar2_lt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_le(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_gt(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_ge(oracle.varchar2, oracle.varchar2) RETURNS bool
AS 'text_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_cmp(oracle.varchar2, oracle.varchar2) RETURNS int4
AS 'bttextcmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_sortsupport(internal) RETURNS void
AS 'bttextsortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.varchar2_hash(oracle.varchar2) RETURNS int4
AS 'hashtext' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);

CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.varchar2_cmp(oracle.varchar2, oracle.varchar2),
    FUNCTION 2 zarvik_internal.varchar2_sortsupport(internal);
CREATE OPERATOR CLASS oracle.varchar2_ops DEFAULT FOR TYPE oracle.varchar2 USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.varchar2_hash(oracle.varchar2);

-- Oracle's concatenation: NULL handling follows zarvik.varchar2_null_safe_concat.  The result
-- stays varchar2 so that a chain of || keeps the same rules.
CREATE FUNCTION zarvik_internal.varchar2_concat(oracle.varchar2, oracle.varchar2) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'zarvik_concat2' LANGUAGE C STABLE PARALLEL SAFE;
CREATE OPERATOR oracle.|| (
    LEFTARG = oracle.varchar2, RIGHTARG = oracle.varchar2, FUNCTION = zarvik_internal.varchar2_concat);

-- What older servers lack: the planner support clause (12) and the 64-bit hash (11); before
-- 12 the support function is attached the older way, as the coercion's transform.
DO $$
BEGIN
    IF current_setting('server_version_num')::int >= 120000 THEN
        EXECUTE 'ALTER FUNCTION zarvik_internal.varchar2(oracle.varchar2, int4, bool) SUPPORT zarvik_internal.varchar2_transform';
    ELSE
        UPDATE pg_catalog.pg_proc SET protransform = 'zarvik_internal.varchar2_transform'::regproc
        WHERE oid = 'zarvik_internal.varchar2(oracle.varchar2, int4, bool)'::regprocedure;
    END IF;
    IF current_setting('server_version_num')::int >= 110000 THEN
        EXECUTE 'CREATE FUNCTION zarvik_internal.varchar2_hash_extended(oracle.varchar2, int8) RETURNS int8
            AS ''hashtextextended'' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE';
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING hash
            ADD FUNCTION 2 zarvik_internal.varchar2_hash_extended(oracle.varchar2, int8)';
    END IF;
END $$;

-- Equal values are equal images under a deterministic collation (as for text), so btree indexes
-- on varchar2 deduplicate their keys (13 on).
DO $$
BEGIN
    IF pg_catalog.current_setting('server_version_num')::int >= 130000 THEN
        EXECUTE 'ALTER OPERATOR FAMILY oracle.varchar2_ops USING btree
            ADD FUNCTION 4 (oracle.varchar2, oracle.varchar2) pg_catalog.btvarstrequalimage(pg_catalog.oid)';
    END IF;
END $$;
