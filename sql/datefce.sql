
-- datefce
