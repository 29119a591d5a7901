
-- plvsubst
