
-- plvlex
