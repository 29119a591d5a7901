
-- pipe
