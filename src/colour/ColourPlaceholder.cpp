// The colour layer grows here.
