namespace gelmira {}
